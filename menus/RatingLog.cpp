/*
 * Posts a rating to the server in a task that runs on the web object instead of the caller.
 * sendRatingLog fills the form and starts the task, which sends it, waits for a status and then
 * removes the web object.
 */
#include "menus/RatingLog.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/Form.h"
#include "shell/GlobalVariables.h"
#include "web/AppQueryForm.h"
#include "web/ServerHosts.h"
#include "web/VLWeb.h"

namespace vx {

namespace {

Task post(World& world, Ref<VorlaneWeb::VLWeb> web, Form form, bool debugOn) {
    co_await seconds(0.1);
    if (!web) co_return;
    web->retrieveText(VorlaneWeb::ServerHosts::of(world).androidAdServer + "/android/ad/feedback/rating.pl?",
                      std::move(form), 4, 10, true);
    while (web && !web->status) co_await endOfFrame();
    // The object can disappear during either wait, so the reference is tested again before each
    // use.
    if (!web) co_return;
    if (debugOn) {
        if (web->error) world.log().log("Rating: making log error: " + *web->error);
        else world.log().log("Rating: " + web->textResult);
    }
    // Reached after errors as well as replies, and placed last because this task runs on the
    // object being removed.
    web->destroyInstance();
}

}  // namespace

void sendRatingLog(World& world, RatingLog log) {
    if (log.debugOn) world.log().log("Rating: making log");
    Form form;
    if (const GlobalVariables* global = GlobalVariables::find(world))
        form = VorlaneWeb::appQueryForm(global->global_app_query);
    form.emplace_back("feedback", std::move(log.feedback));
    form.emplace_back("stars", std::to_string(log.stars));
    form.emplace_back("pl", "y");
    form.emplace_back("os", "android");
    form.emplace_back("appquitmenu", "appquitmenu");
    form.emplace_back("ratetries", std::to_string(log.tries));
    form.emplace_back("imageShown", std::to_string(log.imageShown));
    VorlaneWeb::VLWeb& web = VorlaneWeb::VLWeb::Instance(world);
    world.dontDestroyOnLoad(web.object());
    web.startTask(post(world, ref(web), std::move(form), log.debugOn));
}

}  // namespace vx
