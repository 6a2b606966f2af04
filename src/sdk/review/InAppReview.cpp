/*
 * Defines the review interface's virtual destructor once, outside the header.
 */
#include "sdk/review/InAppReview.h"

namespace Sdk {

IInAppReview::~IInAppReview() = default;

} // namespace Sdk
