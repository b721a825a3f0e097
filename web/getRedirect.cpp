/*
 * Turns a click into an opened link: the request becomes a URL and a form, a fresh VLWeb instance
 * posts them, and the text of the reply is handed to the platform as the address to open. The task
 * polls that instance once per frame and destroys it after success or error alike. An error opens
 * nothing and logs nothing.
 */
#include "web/getRedirect.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/Analytics.h"
#include "shell/GlobalVariables.h"
#include "web/ClickReport.h"
#include "web/AppQueryForm.h"
#include "web/VLWeb.h"

namespace VorlaneWeb {
namespace {

// `part` must not be empty: an empty match erases nothing and the loop would never end.
void eraseAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// Store links sometimes come as "market://details/?id=...": the slash before "?" goes.
std::string withoutSlashBeforeQuestionMark(const std::string& link) {
    std::string out;
    out.reserve(link.size());
    for (size_t i = 0; i < link.size(); ++i)
        if (!(link[i] == '/' && i + 1 < link.size() && link[i + 1] == '?')) out += link[i];
    return out;
}

void logAnalytics(vx::World& world, const RedirectRequest::Analytics& event, std::string value) {
    auto* analytics = world.system<vx::Analytics>();
    if (!analytics) return;
    if (event.value == RedirectRequest::AnalyticsValue::ReplyWithoutStorePrefix) eraseAll(value, "market://details/?");
    analytics->logEvent(event.name, event.parameterName, value);
}

std::string clickedItem(const RedirectRequest& request) {
    if (!request.item.empty()) return request.item;
    return request.query ? *request.query : request.endpoint;
}

}  // namespace

std::string redirectUrl(const RedirectRequest& request) {
    if (!request.query) return request.endpoint;
    std::string query = *request.query;
    // Only this copy is cut; clickedItem() still reports the query with its "_landscape".
    if (request.removeLandscape) eraseAll(query, "_landscape");
    return request.endpoint + "?" + query;
}

vx::Form redirectForm(vx::World& world, const RedirectRequest& request) {
    vx::Form form;
    // Without the global object there is no app query yet; the click still goes out.
    if (const vx::GlobalVariables* global = vx::GlobalVariables::find(world); global && request.appQueryFields)
        form = appQueryForm(global->global_app_query);
    form.insert(form.end(), request.ownFields.begin(), request.ownFields.end());
    return form;
}

vx::Task getRedirect(vx::World& world, RedirectRequest request) {
    VLWeb& started = VLWeb::Instance(world);
    const std::string url = redirectUrl(request);
    vx::Form form = redirectForm(world, request);
    if (request.keepAcrossLoads) world.dontDestroyOnLoad(started.object());
    // The bool in third place selects the overload that takes `noRedirect`.
    if (request.noRedirect) started.retrieveText(url, std::move(form), true, request.timeout1, request.timeout2);
    else started.retrieveText(url, std::move(form), request.timeout1, request.timeout2);

    vx::Ref<VLWeb> web = vx::ref(started);
    while (web && !web->status) co_await vx::endOfFrame();
    // Someone else destroyed the retrieval: the click is lost like any failed one.
    if (!web) co_return;

    if (!web->error) {
        // Logging gets the raw reply: after the slash repair the "/?" prefix would no longer
        // match.
        if (request.analytics) logAnalytics(world, *request.analytics, web->textResult);
        const std::string link =
            request.repairSlashQuestion ? withoutSlashBeforeQuestionMark(web->textResult) : web->textResult;
        // The click is reported only when the platform accepts the link.
        if (world.platform().openUrl(link)) ClickReport::of(world).opened(clickedItem(request), link);
    }
    web->destroyInstance();
}

}  // namespace VorlaneWeb
