#pragma once

// Resource numbers of the configuration window: dialog templates, menus, commands and control
// ids. Included by the resource script and by the portable page logic, so plain #defines only.
// Control ids repeat across templates where pages share a meaning (2140 title, 2085 status,
// 2049 "Clear All", 2019 notes); each template has its own section below.

// [SECTION] Dialog templates
#define IDD_ABOUT 100
#define IDD_CONFIG_WINDOW 106
#define IDD_APPLICATION_SETTINGS_PAGE 148
#define IDD_TRANSFER_SETTINGS 2016
#define IDD_FS_KEYS_PAGE 2025
#define IDD_SEND_KEYS_PAGE 2112
#define IDD_TOKEN_OUTPUT_PAGE 2115
#define IDD_DISPLAYS_PAGE 2117
#define IDD_INPUT_CONDITIONS_PAGE 2121
#define IDD_OUTPUT_CONDITIONS_PAGE 2122
#define IDD_NOTES_PAGE 2124
#define IDD_OFFSETS_PAGE 2125
#define IDD_OFFSET_OUTPUT_PAGE 2126
#define IDD_PICKER 2137

// [SECTION] The window (template 106) and its menu (129)
#define IDR_CONFIG_MENU 129
#define IDC_APPLICATION_SETTINGS_TABS 2001
#define IDC_INPUT_TABS 2003
#define IDC_DEVICE_TREE 2004
#define IDC_DIRECT_OUTPUT_TABS 2006
#define IDC_MUX_OUTPUT_TABS 2008
#define IDC_DISPLAY_TABS 2010
#define IDC_CANCEL 2092
#define IDC_SAVE_AND_EXIT 2094
#define IDC_SPLITTER 2211
#define IDC_STATUS_BAR 2212

// Menu commands: File, Tools, Help, and the tree's "Device Tools" popup.
#define ID_FILE_LOAD 61452
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 32782
#define ID_FILE_EXIT 57665
#define ID_SOFTWARE_VERSION_CHECK 32778
#define ID_REFRESH_DEVICE_LIST 2020
#define ID_HIDE_UNUSED_ITEMS 2069
#define ID_HIDE_INACTIVE_PORTS 2043
#define ID_HIDE_INACTIVE_MODES 2054
#define ID_EXPAND_ALL 2014
#define ID_COLLAPSE_ALL 2017
#define ID_HELP_TOPICS 57667
#define ID_ABOUT 100
#define ID_CLEAR_DEVICE_SETTINGS 32774
#define ID_TRANSFER_SETTINGS 32776
#define ID_REMOVE_DEVICE 32775
#define ID_DISABLE_ITEM 2063
#define ID_CLEAR_ITEM_SETTINGS 2132
// Commands beyond the first design; other programs drive them by these ids.
#define ID_SELECT_BY_PRESSING 2301
#define ID_COPY_ITEM_SETTINGS 2302
#define ID_PASTE_ITEM_SETTINGS 2303
#define ID_IDENTIFY_CARD 2306

// [SECTION] Transfer Settings (template 2016)
#define IDC_TRANSFER_TARGETS 1030

// [SECTION] Application Settings (template 148)
#define IDC_OPTIONS_GROUP 2201
#define IDC_AUTO_CHECK 1010
#define IDC_AUTO_MATCH 1008
#define IDC_LOAD_DEFAULT 1007
#define IDC_DEFAULT_FILE 1033
#define IDC_BROWSE_DEFAULT_FILE 1009
#define IDC_REFRESH_BUTTON 1016
#define IDC_UPDATES_BUTTON 1018
#define IDC_HELP_FILE_BUTTON 1020
#define IDC_VISIT_MAKER_BUTTON 1022

// [SECTION] Picker (template 2137)
#define IDC_PICKER_GROUP 2136
#define IDC_PICKER_LIST 2185
#define IDC_PICKER_DESCRIPTION 2064
#define IDC_PICKER_FILTER 2186

// [SECTION] About box (template 100)
#define IDC_ABOUT_BANNER 1035
#define IDC_ABOUT_VERSION 1034
#define IDC_ABOUT_TEXT 1033

// [SECTION] Controls every item page has
#define IDC_PAGE_TITLE 2140
#define IDC_PAGE_STATUS 2085
#define IDC_CLEAR_ALL 2049
#define IDC_PAGE_NOTES 2019
