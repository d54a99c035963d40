// The machine's graphics runtime, as the registry's HKEY_LOCAL_MACHINE tells it: the value
// "Software\Microsoft\DirectX" "Version" is there only when the renderer's OpenGL can run here.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <windows.h>

// The version text that stands for a usable runtime.
extern const char kGraphicsRuntimeVersion[];

using GraphicsVersionSource = std::function<std::optional<std::string>()>;

// kGraphicsRuntimeVersion when an OpenGL 3.3 compatibility context can be created with a hidden
// window; nothing without a display or without that version.
std::optional<std::string> ProbeGraphicsRuntime();

// The machine's answer: under QUORVANE_TEST, QUORVANE_GRAPHICS_VERSION stands in for the probe
// (empty: no runtime); otherwise ProbeGraphicsRuntime.
std::optional<std::string> MachineGraphicsRuntime();

// A hook for SetMachineValueHook that answers the version value from source, asked at
// most once.
MachineValueHook MakeGraphicsRuntimeHook(GraphicsVersionSource source);
