/*
 * Checks which wording of the birth-year question a label shows for a system language and a locale
 * code. makeLabel sets both on the platform, builds a label that already holds a scene text, and
 * runs a frame so the component can replace it. The parameterised cases cover the choice at start,
 * and the single tests cover a failed locale query and the stepping done by repeated setLanguage
 * calls.
 */
#include "consent/AgeText.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiText.h"
#include "tests/support/TestWorld.h"

namespace vx {
namespace {

struct Question {
    SystemLanguage language;
    const char* localeCode;
    const char* shown;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Question. It
// makes failures print the language and code instead of raw bytes.
void PrintTo(const Question& q, std::ostream* os) { *os << systemLanguageName(q.language) << "/" << q.localeCode; }

class AgeTextTest : public ::testing::TestWithParam<Question> {
protected:
    // A label with the scene's own text and the question component, started.
    AgeText& makeLabel(SystemLanguage language, const std::string& localeCode) {
        // Language and code go in before the label is built, because the component picks its
        // question when it starts.
        w->platform().systemLanguage = language;
        w->platform().localeLanguageCode = localeCode;
        w->build([&] {
            SceneObject& o = w->createObject("Question");
            o.addComponent<UiText>().text = "SCENE TEXT";
            text = &o.addComponent<AgeText>();
        });
        w.runFrames(1);
        return *text;
    }
    std::string shown() { return text->object().getComponent<UiText>()->text; }

    test::TestWorld w;
    AgeText* text = nullptr;
};

TEST_P(AgeTextTest, TheQuestionFollowsTheSystemLanguageAndTheHindiLocale) {
    makeLabel(GetParam().language, GetParam().localeCode);
    EXPECT_EQ(shown(), GetParam().shown);
}

// Languages without a question, such as Arabic and Basque, fall back to English, whereas
// ChineseSimplified leaves the scene's text alone. The code "hin" wins over the system language,
// shown once with English and once with Unknown.
INSTANTIATE_TEST_SUITE_P(
    Languages, AgeTextTest,
    ::testing::Values(Question{SystemLanguage::English, "eng", "WHAT YEAR WERE YOU BORN IN?"},
                      Question{SystemLanguage::German, "deu", "IN WELCHEM JAHR BIST DU GEBOREN?"},
                      Question{SystemLanguage::Japanese, "jpn", "出生年をお答えください。"},
                      Question{SystemLanguage::Thai, "tha", "คุณเกิดปีใด?"},
                      Question{SystemLanguage::Hebrew, "heb", "באיזו שנה נולדת?"},
                      Question{SystemLanguage::Arabic, "ara", "WHAT YEAR WERE YOU BORN IN?"},
                      Question{SystemLanguage::Basque, "eus", "WHAT YEAR WERE YOU BORN IN?"},
                      Question{SystemLanguage::Unknown, "xxx", "WHAT YEAR WERE YOU BORN IN?"},
                      Question{SystemLanguage::ChineseSimplified, "zho", "SCENE TEXT"},
                      Question{SystemLanguage::English, "hin", "आपका जन्म किस वर्ष हुआ था?"},
                      Question{SystemLanguage::Unknown, "hin", "आपका जन्म किस वर्ष हुआ था?"}),
    [](const ::testing::TestParamInfo<Question>& info) {
        // Test names must be unique, and English and Unknown both occur twice, so the code is
        // added: English_eng and English_hin.
        return std::string(systemLanguageName(info.param.language)) + "_" + info.param.localeCode;
    });

TEST_F(AgeTextTest, AFailedLocaleQueryKeepsEnglishCodeAndLogsWithTheDebugFlag) {
    // An empty code stands for the failed query. The component must then keep "eng" and still show
    // a question.
    w->platform().localeLanguageCode = "";
    w->build([&] {
        SceneObject& o = w->createObject("Question");
        o.addComponent<UiText>();
        text = &o.addComponent<AgeText>();
        text->debugOn = true;
    });
    w.runFrames(1);
    EXPECT_EQ(text->languageISO, "eng");
    EXPECT_EQ(shown(), "WHAT YEAR WERE YOU BORN IN?");
    bool logged = false;
    // rfind with position 0 matches only at the start of the entry, so this is a prefix test.
    for (const LogEntry& e : w.log().entries()) logged |= e.text.rfind("Error java.util.MissingResourceException", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(AgeTextTest, TheTestRoundWalksTheLanguagesAndEndsOnHindi) {
    AgeText& t = makeLabel(SystemLanguage::English, "eng");
    EXPECT_EQ(t.mylanguage, SystemLanguage::English);
    t.setLanguage();
    EXPECT_EQ(shown(), "IN WATTER JAAR IS JY GEBORE?");
    // Jumps close to the end of the round instead of walking through it. From Hungarian the calls
    // lead to Finnish, then to Arabic with the English wording, then to the Chinese question, and
    // last to Hindi, during which mylanguage reads Chinese.
    t.mylanguage = SystemLanguage::Hungarian;
    t.setLanguage();
    EXPECT_EQ(t.mylanguage, SystemLanguage::Finnish);
    t.setLanguage();
    EXPECT_EQ(shown(), "WHAT YEAR WERE YOU BORN IN?") << "Arabic has no question of its own";
    t.setLanguage();
    EXPECT_EQ(shown(), "您是哪一年出生的？");
    t.setLanguage();
    EXPECT_EQ(t.mylanguage, SystemLanguage::Chinese);
    EXPECT_EQ(shown(), "आपका जन्म किस वर्ष हुआ था?");
    t.mylanguage = SystemLanguage::Catalan;
    t.setLanguage();
    EXPECT_EQ(t.mylanguage, SystemLanguage::Catalan) << "a language outside the round stays";
}

}  // namespace
}  // namespace vx
