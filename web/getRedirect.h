#pragma once
// The store-link redirect protocol: a click asks the maker's server where it leads and opens
// the answer with the operating system. Every promotion builds one RedirectRequest (its row of
// the callers' table) and runs the task on itself:
//     startTask(VorlaneWeb::getRedirect(world(), request));
// or awaits it when it must go on afterwards (the start-scene bridge).
#include <optional>
#include <string>

#include "engine/net/Form.h"
#include "engine/task/Task.h"

namespace vx {
class World;
}

namespace VorlaneWeb {

struct RedirectRequest {
    // What the analytics event carries as its value.
    enum class AnalyticsValue { Reply, ReplyWithoutStorePrefix };
    struct Analytics {
        std::string name;
        std::string parameterName;
        AnalyticsValue value = AnalyticsValue::Reply;
    };

    std::string endpoint;               // server + path
    std::optional<std::string> query;   // the clicked item, sent as "?" + query
    bool removeLandscape = false;       // drop every "_landscape" from the query first
    bool appQueryFields = true;         // start the form with the app query fields
    vx::Form ownFields;                 // the caller's own fields, in order
    bool noRedirect = false;            // kind "textnoredirect" instead of "text"
    float timeout1 = 0;
    float timeout2 = 0;
    bool keepAcrossLoads = false;
    std::optional<Analytics> analytics;
    bool repairSlashQuestion = true;    // turn "/?" into "?" before opening
    std::string item;                   // the clicked item's name in the run summary (default: the query)
};

// The request URL: the endpoint, plus "?" and the query when there is one.
std::string redirectUrl(const RedirectRequest& request);
// The POST form: the app query fields of the global object (when it exists) and the own fields.
vx::Form redirectForm(vx::World& world, const RedirectRequest& request);

vx::Task getRedirect(vx::World& world, RedirectRequest request);

}  // namespace VorlaneWeb
