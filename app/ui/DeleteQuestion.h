#pragma once
// The question every deletion asks first: "Yes" deletes and is drawn as destructive, "No" keeps,
// and Return and Escape take "No".
#include "kit/ui/AlertController.h"

#include <functional>
#include <memory>
#include <string>

namespace app {

std::shared_ptr<kit::AlertController> makeDeleteQuestion(std::string title, std::string message,
                                                         std::function<void()> deleteOnYes);

} // namespace app
