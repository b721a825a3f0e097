#pragma once
// libcurl's multi handle behind HttpClient: one per client, so connections and name lookups are
// shared by all of its transfers. Internal to engine/net: no public header includes it.
#include <curl/curl.h>

#include <optional>

#include "engine/net/CurlTransfer.h"

namespace vx {

class CurlMulti {
public:
    CurlMulti();
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    void add(CurlTransfer& transfer);
    // An unfinished transfer's connection is closed, not kept: no waiting on the peer.
    void remove(CurlTransfer& transfer);
    // Moves every running transfer on as far as it can without waiting; the number still running.
    int perform();
    // Waits up to timeoutMs for activity on any transfer.
    void wait(int timeoutMs);

    struct Finished {
        CurlTransfer* transfer;
        TransferOutcome outcome;
    };
    // The next transfer libcurl has finished, already removed from the multi handle; nothing
    // when none is left.
    std::optional<Finished> nextFinished();

private:
    CURLM* multi_;
};

}  // namespace vx
