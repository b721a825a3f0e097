/*
 * Fetches text, pictures or raw bytes over HTTP in a task that waits frame by frame. The retrieve
 * methods differ in the kind of request they hand to begin, which starts VLretrieve; that
 * downloads, follows at most one address given as the reply's text, and ends in finishWithSuccess
 * or finishWithFailure. Callers read the outcome from the component's fields: status is false
 * while a download runs and true once it has ended, well or badly, with error set on failure. The
 * isOldSSL flag is shared by the whole run and moves later requests to the second host.
 */
#include "web/VLWeb.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/core/World.h"
#include "engine/net/Download.h"
#include "engine/log/Log.h"
#include "engine/net/NetSystem.h"
#include "engine/time/Time.h"
#include "shell/DebugStreamer.h"
#include "shell/RunState.h"
#include "web/SafeFileName.h"
#include "web/ServerHosts.h"
#include "web/VLNetwork.h"

namespace VorlaneWeb {
namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string::npos; }

// An empty `from` would match everywhere and never end. The search goes on behind the inserted
// text, so a `to` that contains `from` is not replaced again.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The reply read as text whatever its kind keeps it as, without a copy.
std::string_view replyText(const vx::Download& d) {
    const std::span<const uint8_t> bytes = d.bytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Both "text" and "textnoredirect" end up as Text; they differ only in followsRedirect.
vx::ReplyKind replyKind(const std::string& requestKind) {
    if (requestKind == "image") return vx::ReplyKind::Image;
    if (requestKind == "binary") return vx::ReplyKind::Bytes;
    return vx::ReplyKind::Text;
}

std::string afterLastSlash(const std::string& url) {
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace

VLWeb::Shared& VLWeb::shared(vx::World& world) { return vx::runState<Shared>(world); }

// Each call makes a new object with its own component, so requests started through separate calls
// do not overwrite each other's status and results.
VLWeb& VLWeb::Instance(vx::World& world) { return world.createObject(kObjectName).addComponent<VLWeb>(); }

void VLWeb::retrieveText(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2, bool doNotDestroy) {
    begin({std::move(myURL), std::move(form), timeout1, timeout2, "text"}, doNotDestroy);
}
void VLWeb::retrieveText(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2) {
    begin({std::move(myURL), std::move(form), timeout1, timeout2, "text"}, false);
}
// The unnamed bool is not read; it just selects this overload, whose reply is kept as text even
// when it is an address.
void VLWeb::retrieveText(std::string myURL, std::optional<vx::Form> form, bool, float timeout1, float timeout2) {
    begin({std::move(myURL), std::move(form), timeout1, timeout2, "textnoredirect"}, false);
}
void VLWeb::retrieveImage(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2, bool doNotDestroy) {
    begin({std::move(myURL), std::move(form), timeout1, timeout2, "image"}, doNotDestroy);
}
void VLWeb::retrieveImage(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2) {
    begin({std::move(myURL), std::move(form), timeout1, timeout2, "image"}, false);
}
void VLWeb::retrieveBinary(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2, bool doNotDestroy) {
    begin({std::move(myURL), std::move(form), timeout1, timeout2, "binary"}, doNotDestroy);
}
void VLWeb::retrieveBinary(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2) {
    begin({std::move(myURL), std::move(form), timeout1, timeout2, "binary"}, false);
}

void VLWeb::destroyInstance() { world().destroy(&object()); }

void VLWeb::begin(Request request, bool doNotDestroy) {
    if (doNotDestroy) world().dontDestroyOnLoad(object());
    startTask(VLretrieve(std::move(request)));
}

// The request is taken by value so that it lives in the coroutine's frame: begin has returned long
// before the later frames read it.
vx::Task VLWeb::VLretrieve(Request request) {
    std::string url = request.url;
    if (shared(world()).isOldSSL) {
        const ServerHosts& hosts = ServerHosts::of(world());
        replaceAll(url, hostOf(hosts.androidAdServer), hostOf(hosts.androidSslServer));
    }
    requestedUrl = url;
    // Without the world's HTTP client nothing can be fetched: the same as being offline.
    if (!VLNetwork::VLOnline(world()) || !world().system<vx::NetSystem>()) {
        // Being offline ends the request at once as a failure, but leaves counter alone, so it
        // does not add to the failures that lead to VLOffline.
        status = true;
        clearResults();
        error = "VLWEB ERROR loading page (no network)!";
        trace("no network - error: " + *error);
        co_return;
    }

    const vx::ReplyKind kind = replyKind(request.requestKind);
    std::shared_ptr<vx::Download> current = download(url, request.form, kind);
    // The previous outcome is cleared before the first wait, so code that looks on a later frame
    // does not take an old reply for the new one.
    status = false;
    clearResults();
    filename.clear();
    error.reset();
    trace("URL: " + current->url());

    // A timeout1 of 0 stands for the default; timeout2 is used as given.
    const float timeout1 = request.timeout1 == 0 ? kDefaultTimeout1 : request.timeout1;
    float startTime = now();
    // The wait ends on completion, on an error or when time is up. In the last case isDone is
    // still false, which succeeded treats as failure.
    while (!current->isDone() && now() < startTime + timeout1 && current->error().empty()) {
        if (printDebug)
            trace("process: " + std::to_string(current->progress()) + " myWaitTime:" + std::to_string(startTime) +
                  " time:" + std::to_string(now()) + " URL.isDone: " + (current->isDone() ? "True" : "False"));
        co_await vx::endOfFrame();
    }
    // Only built when asked for: the line holds the whole reply.
    if (printDebug) trace("URL.text: " + std::string(replyText(*current)) + " URL.error: " + current->error());

    if (followsRedirect(*current, request.requestKind)) {
        std::string next(replyText(*current));
        std::erase(next, '\n');
        current = download(next, request.form, kind);
        // The second download gets its own time window: with timeouts of 10 and 5 a request may
        // wait about 15 s in all. Its reply is not checked for a further address.
        startTime = now();
        while (!current->isDone() && now() < startTime + request.timeout2 && current->error().empty())
            co_await vx::endOfFrame();
    }

    if (succeeded(*current, request.requestKind)) {
        finishWithSuccess(*current, request.requestKind);
        co_return;
    }
    finishWithFailure(*current);
    const std::string& failure = current->error();
    Shared& run = shared(world());
    // The flag is set before the restart, so the new pass uses the second host and cannot come
    // back here: one switch per run. The request still holds its original address, which the new
    // pass rewrites.
    if (!failure.empty() && !run.isOldSSL && (contains(failure, "SSLException") || contains(failure, "Unknown Error"))) {
        run.isOldSSL = true;
        startTask(VLretrieve(std::move(request)));
    }
}

// Needs the world's NetSystem, which VLretrieve checks before its first download.
std::shared_ptr<vx::Download> VLWeb::download(const std::string& url, const std::optional<vx::Form>& form,
                                              vx::ReplyKind kind) {
    vx::HttpClient& client = world().system<vx::NetSystem>()->client();
    return form ? client.post(url, *form, kind) : client.get(url, kind);
}

bool VLWeb::followsRedirect(const vx::Download& d, const std::string& requestKind) const {
    if (requestKind == "textnoredirect") return false;
    const std::string_view text = replyText(d);
    const std::string& storePrefix = ServerHosts::of(world()).windowsPhoneStoreUrlPrefix;
    return d.error().empty() && d.isDone() && (text.starts_with("https://") || text.starts_with("http://")) &&
           !(!storePrefix.empty() && text.starts_with(storePrefix)) && !contains(text, "Not Found") && !text.empty();
}

bool VLWeb::succeeded(const vx::Download& d, const std::string& requestKind) const {
    const std::string_view text = replyText(d);
    // A reply of one byte or none is a failure, so "1" fails where "OK" passes.
    if (!d.error().empty() || !d.isDone() || contains(text, "Not Found") || text.size() <= 1) return false;
    // A reply that is no picture would leave an image request "successful" with no image.
    if (requestKind == "image") return d.texture() != nullptr;
    return true;
}

// The reply is moved into the result, never copied: the download is not read again.
void VLWeb::finishWithSuccess(vx::Download& d, const std::string& requestKind) {
    // Reset here, so counter holds the failures in a row on this component.
    counter = 0;
    status = true;
    if (requestKind == "image") imageResult = d.texture();
    else if (requestKind == "binary") bytesResult = d.takeBytes();
    else textResult = d.takeText();
    filename = safeFileName(afterLastSlash(d.finalUrl()));
}

void VLWeb::finishWithFailure(const vx::Download& d) {
    ++counter;
    status = true;
    clearResults();
    error = "VLWEB ERROR loading page: " + d.error();
    trace("error: " + *error);
    const std::string& failure = d.error();
    // A failure counts as transport when the download never finished, or when its error has none
    // of these digit pairs, which occur in status codes such as 404, 503 and 302. A finished reply
    // without an error, such as a "Not Found" page, does not count.
    const bool transport = !d.isDone() || (!failure.empty() && !contains(failure, "40") && !contains(failure, "50") &&
                                           !contains(failure, "30"));
    if (transport && counter >= maxerrors) VLNetwork::VLOffline(world());
}

void VLWeb::clearResults() {
    imageResult.reset();
    bytesResult.reset();
    textResult.clear();
}

float VLWeb::now() const { return world().time().realtimeSinceStartup(); }

void VLWeb::trace(const std::string& line) const {
    if (!printDebug) return;
    world().log().log("VLWEB " + line);
    vx::DebugStreamer::messages(world()).push_back("VLWEB " + line);
}

}  // namespace VorlaneWeb
