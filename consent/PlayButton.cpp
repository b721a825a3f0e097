#include "consent/PlayButton.h"

#include "consent/AgeModule.h"
#include "consent/CellYear.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "shell/Calendar.h"
#include "shell/GlobalVariables.h"
#include "web/AppQueryForm.h"
#include "web/ServerHosts.h"
#include "web/VLNetwork.h"
#include "web/VLWeb.h"

namespace VorlaneAge {
namespace {

std::string ageKeyOf(vx::World& world) {
    AgeModule* module = AgeModule::Instance(world);
    return module ? module->ageKey : std::string("VLAVerification");
}

void hide(vx::SceneObject* object) {
    if (object) object->setActive(false);
}

// The one-time report of the year. Fire and forget: offline nothing is sent, a failure is not
// retried, and the retrieval survives scene loads to finish on its own.
vx::Task ageLog(vx::World& w) {
    if (!VorlaneWeb::VLNetwork::VLOnline(w)) co_return;
    const vx::GlobalVariables* global = vx::GlobalVariables::find(w);
    vx::Form form{{"y", std::to_string(global ? global->ageVerifYear : 0)}};
    if (global) {
        vx::Form query = VorlaneWeb::appQueryForm(global->global_app_query, "own_apps");
        form.insert(form.end(), query.begin(), query.end());
    }
    VorlaneWeb::VLWeb& started = VorlaneWeb::VLWeb::Instance(w);
    started.retrieveText(VorlaneWeb::ServerHosts::of(w).androidAdServer + PlayButton::kAgeLogPath, std::move(form), 5,
                         15, true);
    vx::Ref<VorlaneWeb::VLWeb> web = vx::ref(started);
    while (web && !web->status) co_await vx::endOfFrame();
    if (web) web->destroyInstance();
}

}  // namespace

void PlayButton::copyYearToGlobal() {
    if (vx::GlobalVariables* global = vx::GlobalVariables::find(world()))
        global->ageVerifYear = world().prefs().getInt(ageKeyOf(world()));
}

void PlayButton::OnClick() {
    vx::Prefs& prefs = world().prefs();
    const int selection = prefs.getInt(CellYear::kSelectionKey);
    const int age = vx::currentYear(world()) - selection;
    if (age < 16) {
        prefs.setInt(kConsentKey, kYoungerThan16);
        prefs.setInt(ageKeyOf(world()), selection);
        prefs.save();
        copyYearToGlobal();
        startAgeLog();
        hide(GDPR.get());
        if (vx::SceneObject* bridge = world().find("PreAd")) bridge->sendMessage("ageVerif");
        return;
    }
    if (GDPR) GDPR->setActive(true);
    hide(object().parent());
}

void PlayButton::OnClickAfterGDPR() {
    vx::Prefs& prefs = world().prefs();
    // Without a year from the list (the gate was skipped by setting) the stored year stays:
    // storing the missing selection would turn the year into 0 and lose the consent again.
    if (const int selection = prefs.getInt(CellYear::kSelectionKey); selection > 0) {
        prefs.setInt(ageKeyOf(world()), selection);
        prefs.save();
    }
    prefs.setInt(kConsentKey, kConsentGiven);
    prefs.save();
    copyYearToGlobal();
    startAgeLog();
    hide(object().parent());
}

void PlayButton::startAgeLog() {
    // After the consent screen the gate panel, and this button with it, is already hidden and
    // a hidden object runs no tasks: the report then waits on the global object, which lives
    // across the coming scene load.
    if (object().activeInHierarchy()) {
        startTask(ageLog(world()));
    } else if (vx::GlobalVariables* global = vx::GlobalVariables::find(world())) {
        global->startTask(ageLog(world()));
    }
}

}  // namespace VorlaneAge
