#pragma once

#include "platform/ui/PhotoLibrary.h"

#include <QPointer>

namespace qtx::test {

// A photo library whose picker a test drives: it records the size each
// browse asked for and answers when told, as a person and the device would.
class FakePhotoLibrary : public PhotoLibrary
{
public:
    bool browsable = true;

    [[nodiscard]] bool canBrowse() const override { return browsable; }
    void browse(const QSize &size, QWidget *, QObject *context, Handlers handlers) override
    {
        m_sizes.append(size);
        m_context = context;
        m_handlers = std::move(handlers);
    }

    [[nodiscard]] const QList<QSize> &sizes() const { return m_sizes; }
    [[nodiscard]] bool isOpen() const { return m_context && bool(m_handlers.dismissed); }

    // The person picks an image, which then loads (or fails to, when null).
    bool pick(const QImage &image)
    {
        if (!isOpen())
            return false;
        Handlers handlers = std::exchange(m_handlers, {});
        handlers.picked();
        if (image.isNull())
            handlers.loadFailed();
        else
            handlers.loaded(image);
        return true;
    }
    bool dismiss()
    {
        if (!isOpen())
            return false;
        std::exchange(m_handlers, {}).dismissed();
        return true;
    }

private:
    QList<QSize> m_sizes;
    QPointer<QObject> m_context;
    Handlers m_handlers;
};

} // namespace qtx::test
