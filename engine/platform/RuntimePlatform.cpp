/*
 * Turns a platform value into its text name and tells whether it belongs to the editors or the
 * Windows Store players; no state is kept.
 */
#include "engine/platform/RuntimePlatform.h"

namespace vx {

std::string_view runtimePlatformName(RuntimePlatform platform) {
    // With no default case, compilers can warn when a new enumerator lacks a name here. The
    // returned views point at string literals, so they stay valid for the whole run.
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case RuntimePlatform::WSAPlayerX86: return "WSAPlayerX86";
        case RuntimePlatform::WSAPlayerX64: return "WSAPlayerX64";
        case RuntimePlatform::WSAPlayerARM: return "WSAPlayerARM";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

// A new editor value must be added here by hand, or it gets false.
bool isEditor(RuntimePlatform platform) {
    return platform == RuntimePlatform::WindowsEditor || platform == RuntimePlatform::OSXEditor ||
           platform == RuntimePlatform::LinuxEditor;
}

bool isWindowsStorePlayer(RuntimePlatform platform) {
    return platform == RuntimePlatform::WSAPlayerX86 || platform == RuntimePlatform::WSAPlayerX64 ||
           platform == RuntimePlatform::WSAPlayerARM;
}

}  // namespace vx
