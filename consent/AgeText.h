#pragma once
// The age gate's question in the device's language: by the system language, in Hindi when
// the locale's language code is "hin", in English where the table has no text.
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/SystemLanguage.h"

namespace vx {

class AgeText : public Component {
public:
    static constexpr const char* kEnglish = "WHAT YEAR WERE YOU BORN IN?";

    std::string languageISO = "eng";
    SystemLanguage mylanguage = SystemLanguage::Unknown;
    bool debugOn = false;

    void start() override;
    // Test operation: the next language of the round, shown at once.
    void setLanguage();

private:
    void showQuestion();
};

}  // namespace vx
