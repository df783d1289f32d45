#pragma once

// An output page of the direct or the multiplexed set on fakes: the fixture's card "Panel A01"
// has multiplexed outputs on its port B, a second card "Lamps B02" direct outputs on its port B.

#include "tests/unit/configui/item_page_fixture.h"

namespace pvex::testing {

class OutputPageTest : public ItemPageTest {
 protected:
  static constexpr size_t kMuxOutput = 57;     // Panel, port B, output 2
  static constexpr size_t kDirectOutput = 16;  // Lamps, port B, output 2

  OutputPageTest() {
    CardShape shape;
    shape.name = "Lamps";
    shape.serial = "B02";
    shape.ports = 2;
    shape.inputs = 16;
    shape.directOutputs = 30;  // port A inputs, port B direct outputs
    lamps_ = &AddCard(w_.host.deviceTable, 1, shape);
  }

  // A click on an output's tree item: direct outputs of "Lamps", multiplexed ones of "Panel".
  void SelectOutput(PageSetId set, size_t output) {
    Show();
    const bool direct = set == PageSetId::kDirectOutput;
    Click(w_.window.tree().ItemOf(direct ? 1 : 0, direct ? kTreeDirectOutput : kTreeMuxOutput, output));
  }
  void SelectPort(size_t port) {
    Show();
    Click(w_.window.tree().ItemOf(0, kTreePortDisplay, port));
  }
  void Click(TreeItem item) {
    ASSERT_NE(item, nullptr);
    w_.window.OnTreeLeftClick(item, true);
  }
  // The device whose outputs a set edits here.
  CDevice& DeviceOf(PageSetId set) { return set == PageSetId::kDirectOutput ? *lamps_ : *card_; }
  size_t OutputOf(PageSetId set) { return set == PageSetId::kDirectOutput ? kDirectOutput : kMuxOutput; }

  CDevice* lamps_ = nullptr;
};

}  // namespace pvex::testing
