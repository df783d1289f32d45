#pragma once

// The configuration window on fakes with one card, and one page made from its template and put
// into its page set, driven through fake controls as a user would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "configui/configui_ids.h"
#include "configui/pages/page_factory.h"
#include "tests/support/fake_config_window.h"
#include "tests/support/fake_page_controls.h"
#include "tests/support/tree_test_devices.h"

namespace pvex::testing {

using Kind = FakePageControls::Kind;

class ItemPageTest : public ::testing::Test {
 protected:
  ItemPageTest() {
    CardShape shape;
    shape.name = "Panel";
    shape.serial = "A01";
    shape.ports = 2;
    shape.inputs = 16;
    shape.muxOutputs = 112;  // port A inputs, port B multiplexed
    card_ = &AddCard(w_.host.deviceTable, 0, shape);
    c_.DeclareAll(Kind::kMultiLineEdit, IDC_PAGE_NOTES);
    c_.DeclareAll(Kind::kButton, IDC_CLEAR_ALL);
  }

  // Makes the page of `templateId` for `set`; declare the controls' kinds before.
  Page& MakePageOf(int templateId, PageSetId set = PageSetId::kInput) {
    std::unique_ptr<Page> page = MakePage(templateId, set, c_, w_.window);
    page_ = page.get();
    c_.Attach(page_);
    w_.window.pageSets().Find(set)->Add(std::move(page));
    return *page_;
  }

  // A click on the input's tree item: its page set shows the input.
  void SelectInput(size_t input) {
    Show();
    w_.window.OnTreeLeftClick(w_.window.tree().ItemOf(0, kTreeInput, input), true);
  }
  // The window shown: its tree built, "Application Settings" selected.
  void Show() {
    if (shown_) return;
    w_.window.OnShown();
    shown_ = true;
  }

  const std::vector<RecordingMessageBoxes::Box>& boxes() { return w_.host.messageBoxes.boxes; }
  // Clicks a page's "Test" and takes the test it asked the input worker for, if any.
  std::optional<InputTestRequest> ClickTest(int button) {
    c_.Click(button);
    return w_.host.requests.inputTests.Take();
  }

  FakeWindow w_;
  FakePageControls c_;
  CDevice* card_ = nullptr;
  Page* page_ = nullptr;
  bool shown_ = false;
};

}  // namespace pvex::testing
