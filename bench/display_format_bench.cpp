// The text of one 7-segment display value (engine/display_format.h): a plain number, a radio
// frequency from a BCD word, the pattern of exactly 0, a huge value, and the largest value that
// is printed with its decimals (just below 2^53).
//
// Instructions per value, with callgrind:
//   bench/callgrind_count.sh '*FormatOnce*' build/native/bench/pvex_display_format_bench
//       --benchmark_filter=Plain --benchmark_min_time=0.1

#include <benchmark/benchmark.h>

#include "engine/display_format.h"

namespace pvex {
namespace {

// One value, out of line so that callgrind can collect inside it alone.
[[gnu::noinline]] void FormatOnce(double x, const DisplayValue& value) {
  std::string text = FormatDisplayValue(x, value);
  benchmark::DoNotOptimize(text);
}

void Format(benchmark::State& state, double x, DisplayValue value) {
  for (auto _ : state) FormatOnce(x, value);
}

DisplayValue Digits(uint8_t integerDigits, uint8_t decimalDigits) {
  DisplayValue value;
  value.integerDigits = integerDigits;
  value.decimalDigits = decimalDigits;
  value.maximum = 9999999;
  return value;
}

void BM_FormatPlain(benchmark::State& state) { Format(state, 123.456, Digits(4, 2)); }
void BM_FormatRadioFrequency(benchmark::State& state) {
  DisplayValue value = Digits(3, 2);
  value.bcd = 1;
  value.comms = 1;
  Format(state, 0x2345, value);
}
void BM_FormatZero(benchmark::State& state) { Format(state, 0, Digits(3, 2)); }
void BM_FormatHuge(benchmark::State& state) {
  DisplayValue value = Digits(3, 2);
  value.maximum = 1e301;
  Format(state, 1e300, value);
}

void BM_FormatLargestWithDecimals(benchmark::State& state) {
  DisplayValue value = Digits(7, 2);
  value.maximum = 1e301;
  Format(state, 9007199254740991.0, value);
}

BENCHMARK(BM_FormatPlain);
BENCHMARK(BM_FormatRadioFrequency);
BENCHMARK(BM_FormatZero);
BENCHMARK(BM_FormatHuge);
BENCHMARK(BM_FormatLargestWithDecimals);

}  // namespace
}  // namespace pvex
