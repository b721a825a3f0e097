#!/usr/bin/env python3
"""Clients posting logged events to a vorlane-server until it goes away (or for at most
--seconds), each on one keep-alive connection. Every event carries its client and sequence
number; the ones answered with 200 (acknowledged) are written to --acks as "CLIENT N" lines,
and the acknowledged rate is printed as "acked N in S s = R req/s"."""
import argparse
import http.client
import threading
import time

PATH = "/android/ad/videoad/adnw_quorvel.pl"
HEADERS = {"Content-Type": "application/x-www-form-urlencoded"}


def client(port, number, deadline, acked):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    sequence = 0
    try:
        while time.monotonic() < deadline:
            body = f"own_apps=&app_ver=1.0&app_name=bench&app_id=com.bench&client={number}&n={sequence}"
            connection.request("POST", PATH, body, HEADERS)
            reply = connection.getresponse()
            reply.read()
            if reply.status == 200:
                acked.append(sequence)
            sequence += 1
    except (OSError, http.client.HTTPException):
        pass  # the server was killed: this client stops
    finally:
        connection.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--clients", type=int, default=16)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--acks", required=True)
    args = parser.parse_args()

    start = time.monotonic()
    acked = [[] for _ in range(args.clients)]
    threads = [
        threading.Thread(target=client, args=(args.port, number, start + args.seconds, acked[number]))
        for number in range(args.clients)
    ]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    seconds = time.monotonic() - start
    with open(args.acks, "w") as out:
        for number, sequences in enumerate(acked):
            out.writelines(f"{number} {sequence}\n" for sequence in sequences)
    total = sum(map(len, acked))
    print(f"acked {total} in {seconds:.2f} s = {total / seconds:.0f} req/s")


if __name__ == "__main__":
    main()
