/*
 * Supplies no ui driver off Windows, so Create always returns null.
 */
#include "standins/host/ui_driver.h"

namespace pvex::standins {

std::unique_ptr<UiDriver> UiDriver::Create(Transcript& /*transcript*/) { return nullptr; }

}  // namespace pvex::standins
