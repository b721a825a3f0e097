#pragma once
// The app query string turned into the first fields of every POST to the maker's server.
#include <string_view>

#include "engine/net/Form.h"

namespace VorlaneWeb {

// Split at every "&", each piece at every "=": a piece with a non-empty name becomes the field
// name = value (text after a second "=" is dropped). A piece without "=" names no value and is
// skipped, as is the piece named `skipName` when one is given.
vx::Form appQueryForm(std::string_view appQuery, std::string_view skipName = {});

}  // namespace VorlaneWeb
