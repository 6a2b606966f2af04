/*
 * Defines both interfaces' destructors out of line, giving their vtables one home.
 */
#include "sdk/headerbidding/HeaderBiddingSdk.h"

namespace Sdk {

IBidRequest::~IBidRequest() = default;
IHeaderBiddingSdk::~IHeaderBiddingSdk() = default;

} // namespace Sdk
