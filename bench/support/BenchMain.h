#pragma once
// The common tail of every benchmark program's main: hand the remaining arguments to Google
// Benchmark, run what was registered, and shut it down.
#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <cstdlib>
#include <cstring>

inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Benchmarks of widgets need a QApplication; without a display they use the offscreen one.
inline void useOffscreenPlatformUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Reads a whole-number option such as "--customers=N" (prefix "--customers=") and removes it,
// so that the rest of the command line goes to the benchmark library. The fallback when absent.
inline qint64 takeCountOption(int* argc, char** argv, const char* prefix, qint64 fallback)
{
    const size_t length = std::strlen(prefix);
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], prefix, length) != 0)
            continue;
        const qint64 value = std::atoll(argv[i] + length);
        for (int j = i; j < *argc - 1; ++j)
            argv[j] = argv[j + 1];
        --*argc;
        return value;
    }
    return fallback;
}
