/*
 * Checks the texts in the built-in string tables and the shape rules of the parser for such
 * tables. A text is found by table name, column and row, where the row key comes from rowKey for a
 * system language or is kHindiRow. A lookup that misses gives an empty optional, which is not the
 * same as a row holding an empty string. Each test makes its own LocalizedStrings, so they share
 * no state. Malformed input must end in std::runtime_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "assets/strings/LocalizedStrings.h"

namespace vx::strings {
namespace {

TEST(LocalizedStrings, BuiltInTablesAnswerByLanguageRow) {
    LocalizedStrings texts = LocalizedStrings::builtIn();
    struct Row {
        const char* table;
        const char* column;
        std::string row;
        const char* expected;
    };
    // The Basque row exists with an empty text, so it must come back as a value equal to "" and
    // not as nothing. The blanks around the Korean text and the line break in the Thai one belong
    // to the texts.
    const Row rows[] = {
        {"ageGate", "question", rowKey(SystemLanguage::German), "IN WELCHEM JAHR BIST DU GEBOREN?"},
        {"ageGate", "question", rowKey(SystemLanguage::Basque), ""},
        {"ageGate", "question", std::string(kHindiRow), "आपका जन्म किस वर्ष हुआ था?"},
        {"consentLabels", "confirmation", rowKey(SystemLanguage::Russian), "ОК"},
        {"consentText", "policyAfter", rowKey(SystemLanguage::English), "'s <color=#ffff00ff>privacy policy</color>."},
        {"withdrawLabels", "privacyPolicy", rowKey(SystemLanguage::Korean), " 개인 정보 취급 방침 "},
        {"ratingPrompt", "textPictureTop", rowKey(SystemLanguage::Thai), "คุณชอบ\nแอพนี้หรือไม่?"},
        {"ratingPrompt", "rateItAskAgainTitle", rowKey(SystemLanguage::Russian), "ОЦЕНИ ЕГО СЕЙЧАС!"},
        {"ratingPrompt", "rateIt", rowKey(SystemLanguage::ChineseTraditional), "評價應用"},
        {"rateItNow", "ok", rowKey(SystemLanguage::Arabic), "حسناً"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.table) + "/" + r.column + "/" + r.row);
        auto text = texts.text(r.table, r.column, r.row);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, r.expected);
    }
}

TEST(LocalizedStrings, MissingTablesColumnsAndRowsGiveNothing) {
    LocalizedStrings texts = LocalizedStrings::builtIn();
    EXPECT_FALSE(texts.text("ageGate", "question", rowKey(SystemLanguage::ChineseSimplified)));
    EXPECT_FALSE(texts.text("ageGate", "answer", "English"));
    EXPECT_FALSE(texts.text("quitMenu", "title", "English"));
    // Arabic has a row in rateItNow but none in ratingPrompt, so a language found in one table may
    // be missing in another.
    EXPECT_FALSE(texts.text("ratingPrompt", "rateIt", rowKey(SystemLanguage::Arabic)));
}

TEST(LocalizedStrings, EveryScreenHasItsTablesWithHindiWhereTheScreensOfferIt) {
    LocalizedStrings texts = LocalizedStrings::builtIn();
    for (const char* name : {"ageGate", "consentLabels", "withdrawLabels", "ratingPrompt"}) {
        const auto* t = texts.table(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->rows.count(std::string(kHindiRow))) << name;
    }
    EXPECT_EQ(texts.table("consentLabels")->rows.size(), 29u);
    EXPECT_EQ(texts.table("withdrawLabels")->rows.size(), 29u);
    ASSERT_NE(texts.table("rateItNow"), nullptr);
    ASSERT_NE(texts.table("consentText"), nullptr);
    ASSERT_NE(texts.table("withdrawText"), nullptr);
}

TEST(LocalizedStrings, RejectsARowWithTheWrongNumberOfTexts) {
    EXPECT_THROW(LocalizedStrings::parse(R"({"t": {"columns": ["a", "b"], "rows": {"English": ["x"]}}})"),
                 std::runtime_error);
    // The count fits here, one text for one column, but the text is a number instead of a string.
    EXPECT_THROW(LocalizedStrings::parse(R"({"t": {"columns": ["a"], "rows": {"English": [1]}}})"), std::runtime_error);
    EXPECT_THROW(LocalizedStrings::parse("{"), std::runtime_error);
}

}  // namespace
}  // namespace vx::strings
