#pragma once

#include "platform/core/MessageError.h"

namespace qtx {

// A formula the passes cannot substitute: a bracket or brace out of place, or a
// function block that calls no known function.
class ScoringError : public MessageError
{
public:
    using MessageError::MessageError;
};

} // namespace qtx
