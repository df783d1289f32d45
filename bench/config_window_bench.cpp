// The configuration window's device tree over a maximal table: 128 connected devices of 512
// inputs, 512 direct outputs and 2000 multiplexed outputs on 24 ports (about 400,000 tree
// items), against the in-memory tree control of the tests.
//
//   BM_BuildTree        one BuildTree as the window opens: devices, ports and folders (the
//                       folders' items come when a folder is first expanded); `items` counts them
//   BM_BuildEverything  BuildTree and every folder's items, as "Expand all" makes them
//   BM_LiveViewTick     one tick of the live view with every item expanded, the screen scrolled
//                       to the middle of the tree and a few inputs changing every tick
//
// Instructions per tree item (divide the result by the benchmark's `items`):
//   bench/callgrind_count.sh '*MeasuredBuild*' build/native/bench/pvex_config_window_bench
//       --benchmark_filter='BM_BuildTree$' --benchmark_min_time=0.01
//   bench/callgrind_count.sh '*MeasuredBuild*' build/native/bench/pvex_config_window_bench
//       --benchmark_filter=BM_BuildEverything --benchmark_min_time=0.01
// Instructions per tick (the result as it is):
//   bench/callgrind_count.sh '*LiveView::Tick*' build/native/bench/pvex_config_window_bench
//       --benchmark_filter=BM_LiveViewTick --benchmark_min_time=0.01

#include <benchmark/benchmark.h>

#include "configui/device_tree.h"
#include "configui/item_selection.h"
#include "configui/live_view.h"
#include "tests/support/fake_config_window.h"
#include "tests/support/fake_tree_view.h"
#include "tests/support/tree_test_devices.h"

namespace pvex {
namespace {

constexpr size_t kDevices = 128;

void FillTable(DeviceTable& table) {
  testing::CardShape shape;
  shape.ports = 24;
  shape.inputs = 512;
  shape.directOutputs = 512;
  shape.muxOutputs = 2000;
  for (size_t slot = 0; slot < kDevices; ++slot) {
    shape.name = "Card " + std::to_string(slot);
    testing::AddCard(table, slot, shape);
  }
}

// Expands every item that has children, top down, adding the folders' items.
void ExpandEverything(CTreeDevices& tree, testing::FakeTreeView& view) {
  std::vector<TreeItem> order = view.Roots();
  for (size_t next = 0; next < order.size(); ++next) {
    tree.Expand(order[next], true);
    for (TreeItem child : view.Children(order[next])) order.push_back(child);
  }
}

__attribute__((noinline)) void MeasuredBuild(CTreeDevices& tree, testing::FakeTreeView& view, DeviceTable& table,
                                             bool everything) {
  tree.BuildTree(table, TreeOptions{});
  if (everything) ExpandEverything(tree, view);
}

void BuildBenchmark(benchmark::State& state, bool everything) {
  DeviceTable table;
  FillTable(table);
  for (auto _ : state) {
    testing::FakeTreeView view;
    CTreeDevices tree(view);
    MeasuredBuild(tree, view, table, everything);
    state.counters["items"] = static_cast<double>(view.itemCount());
  }
}

void BM_BuildTree(benchmark::State& state) { BuildBenchmark(state, false); }
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);

void BM_BuildEverything(benchmark::State& state) { BuildBenchmark(state, true); }
BENCHMARK(BM_BuildEverything)->Unit(benchmark::kMillisecond);

void BM_LiveViewTick(benchmark::State& state) {
  DeviceTable table;
  FillTable(table);
  testing::FakeTreeView view(/*rows=*/60);
  CTreeDevices tree(view);
  tree.BuildTree(table, TreeOptions{});
  // Every item expanded, the screen in the middle of the 65th card's inputs.
  ExpandEverything(tree, view);
  CDevice& middle = *table.device(64);
  view.ScrollTo(middle.inputTreeItems[100]);
  testing::FakePageArea pageArea;
  PageSets pageSets;
  ItemSelection selection(tree, pageArea, pageSets, table);
  LiveView live(tree, selection, pageSets, pageArea);
  const TreeOptions options;
  uint32_t now = 0;
  for (auto _ : state) {
    // Lines on screen and off screen change between ticks.
    for (size_t line : {100, 110, 400}) middle.inputState[line] ^= 1;
    table.device(3)->inputState[7] ^= 1;
    now += 10;
    live.Tick(table, options, now);
  }
  state.counters["items"] = static_cast<double>(view.itemCount());
}
BENCHMARK(BM_LiveViewTick);

}  // namespace
}  // namespace pvex
