#pragma once
// Resource names are relative paths inside the resource root, written with "/" and
// without the file's extension ("_VorlaneBasic/it/page.jpg" is the resource stored as
// "_VorlaneBasic/it/page.jpg.bytes"). A name that could point outside the root (absolute,
// with "." or ".." components, empty components, or a NUL) is not a resource name.
#include <string_view>

namespace vx {

bool isValidResourceName(std::string_view name);

}  // namespace vx
