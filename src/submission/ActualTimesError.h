#pragma once

#include "platform/core/MessageError.h"

namespace qtx {

// Actual times that cannot be written: a start later than the end.
class ActualTimesError : public MessageError
{
public:
    using MessageError::MessageError;
};

} // namespace qtx
