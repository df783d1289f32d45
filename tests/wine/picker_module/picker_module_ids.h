#pragma once

// The test dialog of picker_module (read by its resource script too).
#define IDD_PICKER_TEST 30001
#define IDC_TEST_EVENTS 1001
#define IDC_TEST_TOKENS 1002
#define IDC_TEST_RESULT 1003
