#pragma once
// The platform the app reports running on. The desktop player reports Android, because it
// runs the Android profile of every component; tests set whichever platform they exercise.
#include <string_view>

namespace vx {

enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    WindowsPlayer,
    WindowsEditor,
    OSXPlayer,
    OSXEditor,
    LinuxPlayer,
    LinuxEditor,
    WSAPlayerX86,
    WSAPlayerX64,
    WSAPlayerARM,
};

std::string_view runtimePlatformName(RuntimePlatform platform);
bool isEditor(RuntimePlatform platform);
// The Windows Store players (x86, x64, ARM).
bool isWindowsStorePlayer(RuntimePlatform platform);

}  // namespace vx
