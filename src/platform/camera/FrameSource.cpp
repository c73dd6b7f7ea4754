/*
 * Gives the abstract frame source's destructor and its moc code one home.
 */
#include "platform/camera/FrameSource.h"

namespace qtx {

FrameSource::~FrameSource() = default;

} // namespace qtx

#include "moc_FrameSource.cpp"
