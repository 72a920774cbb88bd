#pragma once
// The four device profiles and a desktop window of 1152 x 720, for screen tests that look at both.
#include "kit/ui/Device.h"

#include <vector>

inline std::vector<kit::DeviceProfile> devicesAndADesktopWindow() {
    const auto profiles = kit::DeviceProfile::all();
    std::vector<kit::DeviceProfile> devices(profiles.begin(), profiles.end());
    devices.push_back(kit::DeviceProfile::forWindow({1152, 720}, 1));
    return devices;
}
