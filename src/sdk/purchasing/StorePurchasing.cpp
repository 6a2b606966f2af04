/*
 * Keeps the purchasing interface's destructor, its only non-pure virtual, out of line.
 */
#include "sdk/purchasing/StorePurchasing.h"

namespace Sdk {

IStorePurchasing::~IStorePurchasing() = default;

} // namespace Sdk
