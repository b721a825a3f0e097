#pragma once
// One retrieval of one URL from the maker's server or an image host: a text, an image or raw
// bytes, under two time limits, following a one-hop redirect that the server gives as a
// plain-text address, and moving to the Android ssl host for the rest of the run once the
// device's TLS stack has failed. Nothing calls back: the caller starts a request, looks at
// `status` once per frame, reads the result when it is set and calls destroyInstance().
//
// The time limits count the world's real time (a test world advances it by its fixed step).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/Form.h"
#include "engine/net/ReplyKind.h"
#include "engine/render/Texture.h"

namespace vx {
class Download;
class World;
}

namespace VorlaneWeb {

class VLWeb : public vx::Component {
public:
    static constexpr const char* kObjectName = "VLWebInstance";
    static constexpr float kDefaultTimeout1 = 7;

    bool status = false;
    std::string textResult;
    vx::TexturePtr imageResult;
    std::optional<std::vector<uint8_t>> bytesResult;
    std::string filename;
    std::optional<std::string> error;
    std::string requestedUrl;
    bool printDebug = false;
    int32_t counter = 0;
    int32_t maxerrors = 2;

    // The class-wide flag: set after the first TLS failure of the run, never cleared.
    struct Shared {
        bool isOldSSL = false;
    };
    static Shared& shared(vx::World& world);

    // A new scene object "VLWebInstance" with one VLWeb; every call makes a new one.
    static VLWeb& Instance(vx::World& world);

    // Each runs the request's first step at once: offline, it has finished when the call returns.
    void retrieveText(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2, bool doNotDestroy);
    void retrieveText(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2);
    void retrieveText(std::string myURL, std::optional<vx::Form> form, bool noRedirect, float timeout1, float timeout2);
    void retrieveImage(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2, bool doNotDestroy);
    void retrieveImage(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2);
    void retrieveBinary(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2, bool doNotDestroy);
    void retrieveBinary(std::string myURL, std::optional<vx::Form> form, float timeout1, float timeout2);

    void destroyInstance();

private:
    struct Request {
        std::string url;
        std::optional<vx::Form> form;
        float timeout1 = 0;
        float timeout2 = 0;
        std::string requestKind;
    };

    void begin(Request request, bool doNotDestroy);
    vx::Task VLretrieve(Request request);
    std::shared_ptr<vx::Download> download(const std::string& url, const std::optional<vx::Form>& form, vx::ReplyKind kind);
    bool followsRedirect(const vx::Download& d, const std::string& requestKind) const;
    bool succeeded(const vx::Download& d, const std::string& requestKind) const;
    void finishWithSuccess(vx::Download& d, const std::string& requestKind);
    void finishWithFailure(const vx::Download& d);
    void clearResults();
    float now() const;
    void trace(const std::string& line) const;
};

}  // namespace VorlaneWeb
