#pragma once
// The notices of the store and the settings files. While the app launches its window is not showing yet, so the
// notices raised meanwhile wait for it and then go as one toast: one after another, each would replace the last.
#include <string>
#include <vector>

namespace app {

// Holds the notices told while it lives (on the main thread); at its end they go to the main queue, which runs
// once the first screen shows.
class LaunchNotices {
public:
    LaunchNotices();
    ~LaunchNotices();
    LaunchNotices(const LaunchNotices&) = delete;
    LaunchNotices& operator=(const LaunchNotices&) = delete;

private:
    friend void tellNotice(const std::string& text);
    LaunchNotices* outer_;
    std::vector<std::string> texts_;
};

// Shows the notice as a toast that stays until the user goes on (see ToastLength::notice); while the app
// launches, once its window shows.
void tellNotice(const std::string& text);

} // namespace app
