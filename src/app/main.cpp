#include "platform/log/Log.h"
#include "platform/log/LoggingAgent.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("qtx"));
    QApplication::setApplicationName(QStringLiteral("zorvik"));

    qtx::LoggingAgent agent;
    qtx::Log::installQtMessageRouting();
    const qtx::Logger logger(QStringLiteral("Zorvik"));
    logger.info(QStringLiteral("init:Application started"));
    return 0;
}
