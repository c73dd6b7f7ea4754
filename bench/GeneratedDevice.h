#pragma once

#include "devserver/BenchmarkDataGenerator.h"
#include "devserver/DemoData.h"
#include "devserver/ServerDatabase.h"

#include <QString>

#include <cstdio>

// The device file most benchmarks measure on: the demo data grown by the
// generator, built into a server in its own folder and handed to the device
// as a synchronisation would leave it.
namespace qtx::bench {

// False, having said why on the error stream, when any step failed.
inline bool generateDevice(
    const QString &serverFolder, const QString &liveFile, const BenchmarkDataGenerator::Options &options)
{
    ServerDatabase data;
    QString error;
    if (!data.create(serverFolder, DemoData::builtInFolder(), &error)
        || !BenchmarkDataGenerator::generate(data, options, &error)
        || !data.buildUserFile(liveFile, &error)) {
        std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

} // namespace qtx::bench
