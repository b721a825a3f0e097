#!/usr/bin/env python3
"""Hostile load on a vorlane-server (process PID on PORT), in two phases:
1. flood: CLIENTS clients POST 1 MiB bodies (to an endpoint and to unknown paths, in turn) for
   SECONDS, while /health is asked every 50 ms and the server's resident memory is sampled;
2. trickle: TRICKLERS connections each send one header byte a second while one client keeps
   asking /health; prints how many the server closed, and by when.
Figures only, no verdict; bench/server/flood.sh starts the server."""
import argparse
import http.client
import socket
import threading
import time

BODY = b"a" * (1 << 20)
PATHS = ["/android/ad/videoad/videoad_quorvel_android.pl", "/unknown/path.pl"]


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def flooder(port, number, deadline, sent):
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=5) as connection:
                path = PATHS[(number + sent[number]) % len(PATHS)]
                head = f"POST {path} HTTP/1.1\r\nHost: x\r\nContent-Length: {len(BODY)}\r\n\r\n".encode()
                connection.sendall(head + BODY)
                connection.recv(4096)
        except OSError:
            pass  # refused before the whole body went out: that is the point
        sent[number] += 1


def probe_health(port, deadline, every, latencies, failures):
    while time.monotonic() < deadline:
        start = time.monotonic()
        try:
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
            connection.request("GET", "/health")
            ok = connection.getresponse().read() == b"OK"
            connection.close()
        except (OSError, http.client.HTTPException):
            ok = False
        latencies.append(time.monotonic() - start)
        if not ok:
            failures.append(start)
        time.sleep(max(0.0, every - (time.monotonic() - start)))


def flood(args):
    start_rss = resident_mib(args.pid)
    deadline = time.monotonic() + args.seconds
    sent = [0] * args.clients
    latencies, failures, rss = [], [], []
    threads = [threading.Thread(target=flooder, args=(args.port, n, deadline, sent)) for n in range(args.clients)]
    threads.append(threading.Thread(target=probe_health, args=(args.port, deadline, 0.05, latencies, failures)))
    for thread in threads:
        thread.start()
    while time.monotonic() < deadline:
        rss.append(resident_mib(args.pid))
        time.sleep(0.1)
    for thread in threads:
        thread.join()
    latencies.sort()
    print(f"flood: {sum(sent)} POSTs of 1 MiB from {args.clients} clients in {args.seconds:.0f} s; "
          f"server memory {start_rss:.0f} MiB before, at most {max(rss):.0f} MiB during")
    print(f"       /health: {len(latencies)} probes, {len(failures)} failed, "
          f"median {latencies[len(latencies) // 2] * 1000:.1f} ms, max {latencies[-1] * 1000:.1f} ms")


def trickle(args):
    tricklers = []
    for _ in range(args.tricklers):
        connection = socket.create_connection(("127.0.0.1", args.port), timeout=5)
        connection.setblocking(False)
        tricklers.append(connection)
    start = time.monotonic()
    deadline = start + args.trickle_seconds
    latencies, failures = [], []
    prober = threading.Thread(target=probe_health, args=(args.port, deadline, 0.05, latencies, failures))
    prober.start()
    header = b"GET /health HTTP/1.1\r\nHost: x\r\nX-Slow: " + b"a" * 1000
    closed_at = {}
    sent = 0
    while time.monotonic() < deadline and len(closed_at) < len(tricklers):
        for index, connection in enumerate(tricklers):
            if index in closed_at:
                continue
            try:
                if connection.recv(1) == b"":
                    closed_at[index] = time.monotonic() - start
                    continue
            except BlockingIOError:
                pass
            except OSError:
                closed_at[index] = time.monotonic() - start
                continue
            try:
                connection.send(header[sent:sent + 1])
            except OSError:
                closed_at[index] = time.monotonic() - start
        sent += 1
        time.sleep(1.0)
    prober.join()
    for connection in tricklers:
        connection.close()
    latencies.sort()
    last = max(closed_at.values()) if closed_at else float("nan")
    print(f"trickle: {len(closed_at)} of {len(tricklers)} connections sending a byte a second closed "
          f"by the server, the last after {last:.1f} s")
    print(f"         /health meanwhile: {len(latencies)} probes, {len(failures)} failed, "
          f"max {latencies[-1] * 1000:.1f} ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--clients", type=int, default=16)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--tricklers", type=int, default=1000)
    parser.add_argument("--trickle-seconds", type=float, default=20)
    args = parser.parse_args()
    flood(args)
    trickle(args)


if __name__ == "__main__":
    main()
