/*
 * Checks the consent screen's wording, company name and layout, along with the text tables behind
 * them. Most tests set up the platform and a GateScene, turn the consent screen on and read its
 * controls after a frame. The table test needs no world: it goes through the rows and calls the
 * text functions directly, so a faulty translation shows up under its row name.
 */
#include <gtest/gtest.h>

#include "consent/ScreenTexts.h"
#include "consent/VLGDPR.h"
#include "consent/resolutionCheck.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiText.h"
#include "tests/consent/GateScene.h"

namespace VorlaneConsent::test {
namespace {

using vx::SystemLanguage;
using vx::test::TestWorld;

// The statement is compared by its start only; the accept label and the company name must match in
// full.
struct ConsentCase {
    SystemLanguage language;
    const char* localeCode;
    const char* bundleId;
    const char* statementStart;
    const char* accept;
    const char* company;
};

TEST(ConsentScreenTest, TextsFollowTheLanguageTheHindiLocaleAndTheBrand) {
    const ConsentCase cases[] = {
        {SystemLanguage::English, "eng", "com.t.app", "I hereby consent to Vorlane GmbH's disclosure", "I ACCEPT", "Vorlane GmbH"},
        {SystemLanguage::German, "deu", "com.t.app", "Ich stimme hiermit zu, dass Vorlane GmbH die Werbe-ID", "ICH STIMME ZU",
         "Vorlane GmbH"},
        {SystemLanguage::French, "fra", "com.brightmoor.run", "J'accepte par la présente que Brightmoor Games AG communique",
         "J'ACCEPTE", "Brightmoor Games AG"},
        {SystemLanguage::English, "hin", "com.t.app", "मैं एतद्द्वारा सहमति देता हूँ कि Vorlane GmbH", "मैं स्वीकार करता हूँ",
         "Vorlane GmbH"},
        // No row: the scene's English texts stay.
        {SystemLanguage::Arabic, "ara", "com.t.app", "I hereby consent to Vorlane GmbH's disclosure", "I ACCEPT", "Vorlane GmbH"},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.statementStart);
        TestWorld w;
        w->platform().systemLanguage = c.language;
        w->platform().localeLanguageCode = c.localeCode;
        GateScene s(w);
        // GateScene writes its own bundle id, so the case's id has to follow it, yet come before
        // the screen is turned on and fills in its texts.
        s.global->global_app_build_id = c.bundleId;
        s.consent->object().setActive(true);
        w.runFrames(1);
        EXPECT_EQ(s.consent->bubbleText->text.rfind(c.statementStart, 0), 0u) << s.consent->bubbleText->text;
        EXPECT_EQ(s.consent->AcceptButton->text, c.accept);
        EXPECT_EQ(s.consent->myName, c.company);
        const std::string& policy = s.consent->Policy->text;
        // The first and last occurrence differ only if there are at least two. A missing name
        // gives npos for both and fails as well.
        EXPECT_NE(policy.find(c.company), policy.rfind(c.company)) << "the policy names the company twice";
    }
}

// Every row: the company line once in the statement and the withdrawal question, twice in the
// policy notice, whose "privacy policy" words come out yellow.
TEST(ConsentScreenTest, EveryRowPutsTheCompanyInAndMarksThePrivacyPolicy) {
    const auto* table = texts().table("consentText");
    ASSERT_NE(table, nullptr);
    // Pins the number of languages, so adding or dropping a row means changing this count too.
    EXPECT_EQ(table->rows.size(), 29u);
    for (const auto& [row, cells] : table->rows) {
        SCOPED_TRACE(row);
        // A marker no translation would contain, so each hit is a place where the company was put
        // in.
        const std::string company = "@COMPANY@";
        auto count = [&](const std::string& text) {
            size_t n = 0;
            for (size_t at = text.find(company); at != std::string::npos; at = text.find(company, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count(consentStatement(row, company).value()), 1u);
        EXPECT_EQ(count(withdrawQuestion(row, company).value()), 1u);
        // An assertion, unlike the two counts above: a failure here ends the test before the
        // notice is parsed.
        ASSERT_EQ(count(consentPolicy(row, company).value()), 2u);
        vx::RichText rich;
        vx::parseRichText(consentPolicy(row, company).value(), vx::Color::white(), rich);
        int yellow = 0;
        for (const vx::TextRun& run : rich.runs) yellow += run.color == vx::Color{1, 1, 0, 1};
        // One yellow run means one marked phrase, and a '<' left in the plain text would mean a
        // tag the parser did not take.
        EXPECT_EQ(yellow, 1);
        EXPECT_EQ(rich.plain.find('<'), std::string::npos);
        EXPECT_TRUE(text("consentLabels", "accept", row).has_value());
        EXPECT_TRUE(text("withdrawLabels", "title", row).has_value());
    }
    // An empty cell is a valid value and differs from a missing one: Thai has nothing after the
    // link words, Indonesian has a full stop.
    EXPECT_EQ(text("consentText", "policyAfter", "Thai"), "");
    EXPECT_EQ(text("consentText", "policyAfter", "Indonesian"), ".");
}

TEST(ConsentScreenTest, TheTestRoundShowsHindiThenFinnishAndEndsOnUnknown) {
    TestWorld w;
    GateScene s(w);
    s.consent->object().setActive(true);
    w.runFrames(1);
    VorlaneGDPR::VLGDPR& screen = *s.consent;
    // Starts near the end of the round. The first call shows Hindi, the second puts the code back
    // to "eng" and moves to Finnish, the third reaches Unknown, and the fourth returns to English
    // and logs the end.
    screen.mylanguage = SystemLanguage::Chinese;
    screen.setLanguage(0);
    EXPECT_EQ(screen.AcceptButton->text, "मैं स्वीकार करता हूँ");
    screen.setLanguage(0);
    EXPECT_EQ(screen.languageISO, "eng");
    EXPECT_EQ(screen.mylanguage, SystemLanguage::Finnish);
    screen.setLanguage(0);
    EXPECT_EQ(screen.mylanguage, SystemLanguage::Unknown);
    screen.setLanguage(0);
    EXPECT_EQ(screen.mylanguage, SystemLanguage::English);
    bool done = false;
    for (const vx::LogEntry& e : w.log().entries()) done |= e.text == "Language rotation done";
    EXPECT_TRUE(done);
}

TEST(ConsentScreenTest, TheLayoutFollowsTheScreensShape) {
    struct Case {
        int width, height;
        const char* shown;
    };
    // Near-square screens count as "Cube": 2048x1536 has a ratio of 1.33 and is one, while
    // 1500x1000 with 1.5 is already "Landscape". Moving the limit outside that span breaks a case.
    const Case cases[] = {{1080, 1920, "Portrait"}, {1920, 1080, "Landscape"}, {1000, 1000, "Cube"},
                          {2048, 1536, "Cube"},     {1000, 1500, "Portrait"},  {1500, 1000, "Landscape"}};
    for (const Case& c : cases) {
        TestWorld w;
        GateScene s(w);
        // The size is set before the screen is turned on, so that the layout is chosen for it.
        w->platform().screenWidth = c.width;
        w->platform().screenHeight = c.height;
        s.consent->object().setActive(true);
        w.runFrames(1);
        // Checking all three layouts proves that the other two are off, not just that the right
        // one is on.
        for (const char* layout : {"Portrait", "Landscape", "Cube"})
            EXPECT_EQ(s.control(layout).activeSelf(), std::string(layout) == c.shown) << c.width << "x" << c.height << " " << layout;
    }
}

}  // namespace
}  // namespace VorlaneConsent::test
