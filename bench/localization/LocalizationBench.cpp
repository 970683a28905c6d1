/*
 * Times a string lookup, number formatting, Turkish upper-casing and a table load as separate
 * benchmarks, with each result kept from being optimised away.
 */
#include <benchmark/benchmark.h>
#include "platform/localization/Localization.h"
#include "platform/localization/TextCase.h"
using namespace tv;
static void BM_Get(benchmark::State& s) {
    Localization loc;
    loc.LoadDefaultTable();
    loc.SetLanguage(2);
    for (auto _ : s) benchmark::DoNotOptimize(loc.Get("ProCamouflageNegative"));
}
BENCHMARK(BM_Get);
static void BM_FormatN0(benchmark::State& s) {
    N0Formatter n0;
    long long v = 1234567;
    // The value rises by one each pass, so the same number is not formatted twice.
    for (auto _ : s) benchmark::DoNotOptimize(n0.Format(v++, "fr"));
}
BENCHMARK(BM_FormatN0);
static void BM_ToUpperTr(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(ToUpper("<color=#ff0000>İyi Atlayış</color>", "tr"));
}
BENCHMARK(BM_ToUpperTr);
static void BM_LoadTable(benchmark::State& s) {
    for (auto _ : s) {
        // Built inside the loop so that each load starts on a new object.
        Localization loc;
        benchmark::DoNotOptimize(loc.LoadDefaultTable());
    }
}
BENCHMARK(BM_LoadTable);
