#pragma once
// The engine's HTTP client: one libcurl multi handle, so connections and name lookups are
// reused by every download it makes. poll() is called once per frame on the main thread and
// only does the work that is ready (never a blocking wait). Everything here is main-thread only,
// apart from the decoding of pictures, which runs on the client's own background thread.
// The one exception is lock-step, for runs on a fixed time step that must be a pure function of
// their input: there poll() waits (up to a bound) until every running transfer has finished and
// its picture is decoded, so a reply arrives in the frame after its request however fast the
// machine or the peer is.
//
// Order within poll(): downloads created while offline fail; then libcurl moves every running
// transfer on; then the finished transfers are completed (a picture goes to the decoding thread,
// everything else is done); then the pictures decoded since the last poll are collected. So
// isDone() is true after the poll in which the last byte arrived, or for an Image download the
// poll after its picture was decoded.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Download.h"
#include "engine/net/Form.h"
#include "engine/net/Reachability.h"
#include "engine/net/ReplyKind.h"

namespace vx {

class CurlMulti;
class PictureDecoder;

class HttpClient {
public:
    HttpClient();
    // libcurl is loaded when the first transfer goes out, which waits for it. A program that
    // will go online can start the load earlier, on a thread of its own, at a moment when it
    // is not loading other libraries itself.
    static void loadLibraryAhead();
    // Cancels the downloads still running; those objects stay valid and read as done. Waits for
    // a picture the decoding thread has in hand.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<Download> get(const std::string& url, ReplyKind kind = ReplyKind::Text);
    // Sends the fields in order as an application/x-www-form-urlencoded body.
    std::shared_ptr<Download> post(const std::string& url, const Form& form, ReplyKind kind = ReplyKind::Text);

    void poll();

    // While set, downloads created fail on their first poll with libcurl's text for an
    // unresolvable host, without touching libcurl, and reachability() reads NotReachable.
    // Running ones carry on.
    void setOffline(bool offline) { offline_ = offline; }
    bool isOffline() const { return offline_; }
    // A PEM file of the only certificates trusted instead of the system's (for example a test
    // server's own certificate); verification stays on. Applies to downloads created afterwards.
    void setCaFile(std::string path);
    // The same with the certificates' PEM text itself, which no file needs to hold.
    void setCaPem(std::string pem);
    // The largest reply body accepted per kind. Applies to downloads created afterwards.
    void setReplyLimits(ReplyLimits limits);
    const ReplyLimits& replyLimits() const;

    // Lock-step (see above): each poll waits at most `seconds` of wall-clock time; 0 turns it off.
    void setLockstep(double seconds) { lockstepSeconds_ = seconds; }
    // Wall-clock time the lock-step polls have spent waiting, in total.
    double lockstepWaitedSeconds() const { return lockstepWaited_; }

    Reachability reachability() const;

    // Downloads made by this client that are not done yet.
    size_t activeTransfers() const { return transfers_.size(); }
    // New connections opened by finished downloads; grows slower than the download count
    // when kept-alive connections are reused.
    long connectionsOpened() const { return connectionsOpened_; }

private:
    friend class Download;
    std::shared_ptr<Download> start(const std::string& url, const std::string* postBody, ReplyKind kind);
    CurlMulti& multi();
    void failOfflineDownloads();
    void completeFinishedTransfers();
    void collectDecodedPictures();
    void waitForRunningTransfers(int running);
    // Drops a download that stops before it is done (cancel or destruction).
    void forget(Download& download);

    std::unique_ptr<TransferSettings> settings_;
    std::unique_ptr<CurlMulti> multi_;  // null until the first transfer goes out
    std::unique_ptr<PictureDecoder> decoder_;
    bool offline_ = false;
    double lockstepSeconds_ = 0;
    double lockstepWaited_ = 0;
    long connectionsOpened_ = 0;
    // Not owning: every download removes itself when it ends or is destroyed.
    std::vector<Download*> transfers_;
    std::vector<Download*> offlineFailures_;
    std::vector<Download*> decoding_;
};

}  // namespace vx
