#pragma once
// A text label. fontSize is in canvas units. Lines break at "\n" and, with wordWrap, at the
// rectangle's width; right-to-left scripts are shaped and ordered by the text engine. With
// richText, colour markup (see RichText.h) splits the text into coloured runs: each run of each
// line becomes its own text command placed where the laid-out line puts it.
#include <string>

#include "engine/gfx/GuiDisplayList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiGraphic.h"

namespace vx {

class UiText : public UiGraphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wordWrap = true;

    void draw(UiDrawContext& context) override;

private:
    void drawRuns(UiDrawContext& context, int pixelSize);
    bool hasMarkup() const;

    std::string parsedFrom_;
    RichText parsed_;
};

}  // namespace vx
