/*
 * Defines the numeric ids of the simulator events the module sends or watches, each paired with
 * its catalogue name. The values belong to the simulator's catalogue and are not chosen here, so a
 * constant is changed only to match that catalogue. Several families are numbered one apart, which
 * lets code reach member n of a family by adding n − 1 to the first member's id.
 */
#pragma once

#include <cstdint>

// Simulator event ids that the module sends or watches by number (the offset map's write
// effects and the output pages). Each constant carries the event's catalogue name; the
// catalogue tests check every pair.

namespace pvex {

// Sent as a toggle, so a single id serves both directions.
inline constexpr uint32_t kEventApMaster = 0x1002C;  // AP_MASTER
// The flap ids are two apart (0x1003B, 0x1003D, 0x1003F, 0x10041, 0x10043), so a flap position
// cannot be found by adding its index to FLAPS_UP; each position has its own constant.
inline constexpr uint32_t kEventFlapsUp = 0x1003B;   // FLAPS_UP
inline constexpr uint32_t kEventFlaps1 = 0x1003D;    // FLAPS_1
inline constexpr uint32_t kEventFlaps2 = 0x1003F;    // FLAPS_2
inline constexpr uint32_t kEventFlaps3 = 0x10041;    // FLAPS_3
// FLAPS_4 has the same id.
inline constexpr uint32_t kEventFlapsDown = 0x10043;                  // FLAPS_DOWN
// Elevator, aileron and rudder set ids are consecutive, in that order.
inline constexpr uint32_t kEventElevatorSet = 0x1009E;                // ELEVATOR_SET
inline constexpr uint32_t kEventAileronSet = 0x1009F;                 // AILERON_SET
inline constexpr uint32_t kEventRudderSet = 0x100A0;                  // RUDDER_SET
// Elevator trim stands apart from the three surface ids above it.
inline constexpr uint32_t kEventElevatorTrimSet = 0x100AA;            // ELEVATOR_TRIM_SET
// COM, NAV1 and NAV2 active-frequency sets are consecutive ids; COM2 and the standby sets are in a
// separate block further down.
inline constexpr uint32_t kEventComRadioSet = 0x100AB;                // COM_RADIO_SET
inline constexpr uint32_t kEventNav1RadioSet = 0x100AC;               // NAV1_RADIO_SET
inline constexpr uint32_t kEventNav2RadioSet = 0x100AD;               // NAV2_RADIO_SET
// ADF, transponder and VOR1 sets are consecutive ids.
inline constexpr uint32_t kEventAdfSet = 0x100B2;                     // ADF_SET
inline constexpr uint32_t kEventXpndrSet = 0x100B3;                   // XPNDR_SET
inline constexpr uint32_t kEventVor1Set = 0x100B4;                    // VOR1_SET
// Left brake then right brake, one id apart.
inline constexpr uint32_t kEventBrakesLeft = 0x100B8;                 // BRAKES_LEFT
inline constexpr uint32_t kEventBrakesRight = 0x100B9;                // BRAKES_RIGHT
inline constexpr uint32_t kEventApNav1Hold = 0x100C1;                 // AP_NAV1_HOLD
// PAUSE_OFF is PAUSE_ON + 1.
inline constexpr uint32_t kEventPauseOn = 0x10102;                    // PAUSE_ON
inline constexpr uint32_t kEventPauseOff = 0x10103;                   // PAUSE_OFF
// The six autopilot hold ON ids below each have an OFF partner exactly 8 higher: 0x1010C pairs
// with 0x10114 and 0x10112 pairs with 0x1011A.
inline constexpr uint32_t kEventApAttHoldOn = 0x1010C;                // AP_ATT_HOLD_ON
inline constexpr uint32_t kEventApLocHoldOn = 0x1010D;                // AP_LOC_HOLD_ON
inline constexpr uint32_t kEventApAprHoldOn = 0x1010E;                // AP_APR_HOLD_ON
inline constexpr uint32_t kEventApHdgHoldOn = 0x1010F;                // AP_HDG_HOLD_ON
inline constexpr uint32_t kEventApWingLevelerOn = 0x10111;            // AP_WING_LEVELER_ON
inline constexpr uint32_t kEventApBcHoldOn = 0x10112;                 // AP_BC_HOLD_ON
// Each OFF id here is its ON id + 8, in the same order as the ON block.
inline constexpr uint32_t kEventApAttHoldOff = 0x10114;               // AP_ATT_HOLD_OFF
inline constexpr uint32_t kEventApLocHoldOff = 0x10115;               // AP_LOC_HOLD_OFF
inline constexpr uint32_t kEventApAprHoldOff = 0x10116;               // AP_APR_HOLD_OFF
inline constexpr uint32_t kEventApHdgHoldOff = 0x10117;               // AP_HDG_HOLD_OFF
inline constexpr uint32_t kEventApWingLevelerOff = 0x10119;           // AP_WING_LEVELER_OFF
inline constexpr uint32_t kEventApBcHoldOff = 0x1011A;                // AP_BC_HOLD_OFF
// Throttle sets for engines 1 to 4 are consecutive, so engine n is THROTTLE1_SET + (n − 1); for
// example engine 3 is 0x1011C + 2 = 0x1011E.
inline constexpr uint32_t kEventThrottle1Set = 0x1011C;               // THROTTLE1_SET
inline constexpr uint32_t kEventThrottle2Set = 0x1011D;               // THROTTLE2_SET
inline constexpr uint32_t kEventThrottle3Set = 0x1011E;               // THROTTLE3_SET
inline constexpr uint32_t kEventThrottle4Set = 0x1011F;               // THROTTLE4_SET
// Each ident ENABLE id is its DISABLE id + 5: VOR1 0x10128 and 0x1012D, VOR2 0x10129 and 0x1012E,
// ADF 0x1012C and 0x10131.
inline constexpr uint32_t kEventRadioVor1IdentDisable = 0x10128;      // RADIO_VOR1_IDENT_DISABLE
inline constexpr uint32_t kEventRadioVor2IdentDisable = 0x10129;      // RADIO_VOR2_IDENT_DISABLE
inline constexpr uint32_t kEventRadioAdfIdentDisable = 0x1012C;       // RADIO_ADF_IDENT_DISABLE
inline constexpr uint32_t kEventRadioVor1IdentEnable = 0x1012D;       // RADIO_VOR1_IDENT_ENABLE
inline constexpr uint32_t kEventRadioVor2IdentEnable = 0x1012E;       // RADIO_VOR2_IDENT_ENABLE
inline constexpr uint32_t kEventRadioAdfIdentEnable = 0x10131;        // RADIO_ADF_IDENT_ENABLE
// Arm and take-off/go-around are one id apart.
inline constexpr uint32_t kEventAutoThrottleArm = 0x10144;            // AUTO_THROTTLE_ARM
inline constexpr uint32_t kEventAutoThrottleToGa = 0x10145;           // AUTO_THROTTLE_TO_GA
// Mixture sets for engines 1 to 4 are consecutive; the prop pitch block starts directly after
// MIXTURE4_SET.
inline constexpr uint32_t kEventMixture1Set = 0x1017F;                // MIXTURE1_SET
inline constexpr uint32_t kEventMixture2Set = 0x10180;                // MIXTURE2_SET
inline constexpr uint32_t kEventMixture3Set = 0x10181;                // MIXTURE3_SET
inline constexpr uint32_t kEventMixture4Set = 0x10182;                // MIXTURE4_SET
// Prop pitch sets for engines 1 to 4 are consecutive, so engine n is 0x10183 + (n − 1).
inline constexpr uint32_t kEventPropPitch1Set = 0x10183;              // PROP_PITCH1_SET
inline constexpr uint32_t kEventPropPitch2Set = 0x10184;              // PROP_PITCH2_SET
inline constexpr uint32_t kEventPropPitch3Set = 0x10185;              // PROP_PITCH3_SET
inline constexpr uint32_t kEventPropPitch4Set = 0x10186;              // PROP_PITCH4_SET
// Autopilot target values: vertical speed and Mach are two apart, with sim rate and heading bug
// following.
inline constexpr uint32_t kEventApVsVarSetEnglish = 0x101F4;          // AP_VS_VAR_SET_ENGLISH
inline constexpr uint32_t kEventApMachVarSet = 0x101F6;               // AP_MACH_VAR_SET
inline constexpr uint32_t kEventSimRateSet = 0x101F9;                 // SIM_RATE_SET
inline constexpr uint32_t kEventHeadingBugSet = 0x101FA;              // HEADING_BUG_SET
// Smoke, strobes, landing lights, spoilers and yaw damper each have OFF = ON + 1.
inline constexpr uint32_t kEventSmokeOn = 0x10201;                    // SMOKE_ON
inline constexpr uint32_t kEventSmokeOff = 0x10202;                   // SMOKE_OFF
inline constexpr uint32_t kEventStrobesOn = 0x10204;                  // STROBES_ON
inline constexpr uint32_t kEventStrobesOff = 0x10205;                 // STROBES_OFF
inline constexpr uint32_t kEventLandingLightsOn = 0x1020B;            // LANDING_LIGHTS_ON
inline constexpr uint32_t kEventLandingLightsOff = 0x1020C;           // LANDING_LIGHTS_OFF
inline constexpr uint32_t kEventSpoilersOn = 0x10210;                 // SPOILERS_ON
inline constexpr uint32_t kEventSpoilersOff = 0x10211;                // SPOILERS_OFF
inline constexpr uint32_t kEventYawDamperOn = 0x10215;                // YAW_DAMPER_ON
inline constexpr uint32_t kEventYawDamperOff = 0x10216;               // YAW_DAMPER_OFF
// The Zulu time sets run hours, minutes, day, year on consecutive ids.
inline constexpr uint32_t kEventZuluHoursSet = 0x1021B;               // ZULU_HOURS_SET
inline constexpr uint32_t kEventZuluMinutesSet = 0x1021C;             // ZULU_MINUTES_SET
inline constexpr uint32_t kEventZuluDaySet = 0x1021D;                 // ZULU_DAY_SET
inline constexpr uint32_t kEventZuluYearSet = 0x1021E;                // ZULU_YEAR_SET
// GEAR_DOWN is GEAR_UP + 1.
inline constexpr uint32_t kEventGearUp = 0x1021F;                     // GEAR_UP
inline constexpr uint32_t kEventGearDown = 0x10220;                   // GEAR_DOWN
// Airspeed, Mach, panel altitude and panel vertical-speed holds each have OFF = ON + 1.
inline constexpr uint32_t kEventApAirspeedOn = 0x1022D;               // AP_AIRSPEED_ON
inline constexpr uint32_t kEventApAirspeedOff = 0x1022E;              // AP_AIRSPEED_OFF
inline constexpr uint32_t kEventApMachOn = 0x10230;                   // AP_MACH_ON
inline constexpr uint32_t kEventApMachOff = 0x10231;                  // AP_MACH_OFF
inline constexpr uint32_t kEventApPanelAltitudeOn = 0x10237;          // AP_PANEL_ALTITUDE_ON
inline constexpr uint32_t kEventApPanelAltitudeOff = 0x10238;         // AP_PANEL_ALTITUDE_OFF
inline constexpr uint32_t kEventApPanelVsOn = 0x10243;                // AP_PANEL_VS_ON
inline constexpr uint32_t kEventApPanelVsOff = 0x10244;               // AP_PANEL_VS_OFF
inline constexpr uint32_t kEventApAltVarSetEnglish = 0x1024C;         // AP_ALT_VAR_SET_ENGLISH
// FUEL_PUMP and ENGINE_PRIMER are adjacent; neither carries an engine number.
inline constexpr uint32_t kEventFuelPump = 0x102BD;                   // FUEL_PUMP
inline constexpr uint32_t kEventEnginePrimer = 0x102BE;               // ENGINE_PRIMER
// Battery and alternator master toggles are one apart; the avionics master toggle sits elsewhere.
inline constexpr uint32_t kEventToggleMasterBattery = 0x102C1;        // TOGGLE_MASTER_BATTERY
inline constexpr uint32_t kEventToggleMasterAlternator = 0x102C2;     // TOGGLE_MASTER_ALTERNATOR
inline constexpr uint32_t kEventToggleAvionicsMaster = 0x102F5;       // TOGGLE_AVIONICS_MASTER
// Electric fuel pump toggles for engines 1 to 4 are consecutive, so pump n is 0x10324 + (n − 1).
inline constexpr uint32_t kEventToggleElectFuelPump1 = 0x10324;       // TOGGLE_ELECT_FUEL_PUMP1
inline constexpr uint32_t kEventToggleElectFuelPump2 = 0x10325;       // TOGGLE_ELECT_FUEL_PUMP2
inline constexpr uint32_t kEventToggleElectFuelPump3 = 0x10326;       // TOGGLE_ELECT_FUEL_PUMP3
inline constexpr uint32_t kEventToggleElectFuelPump4 = 0x10327;       // TOGGLE_ELECT_FUEL_PUMP4
inline constexpr uint32_t kEventAutopilotPanelAirspeedSet = 0x10333;  // AUTOPILOT_PANEL_AIRSPEED_SET
// The COM1 standby set is one below its switch-to event.
inline constexpr uint32_t kEventComStbyRadioSet = 0x10343;            // COM_STBY_RADIO_SET
// COM_RADIO_SWAP has the same id.
inline constexpr uint32_t kEventComStbyRadioSwitchTo = 0x10344;     // COM_STBY_RADIO_SWITCH_TO
// Logo, recognition, wing and nav light toggles are four consecutive ids.
inline constexpr uint32_t kEventToggleLogoLights = 0x10348;         // TOGGLE_LOGO_LIGHTS
inline constexpr uint32_t kEventToggleRecognitionLights = 0x10349;  // TOGGLE_RECOGNITION_LIGHTS
inline constexpr uint32_t kEventToggleWingLights = 0x1034A;         // TOGGLE_WING_LIGHTS
inline constexpr uint32_t kEventToggleNavLights = 0x1034B;          // TOGGLE_NAV_LIGHTS
// COM2 active set, standby set and swap are consecutive.
inline constexpr uint32_t kEventCom2RadioSet = 0x1038A;             // COM2_RADIO_SET
inline constexpr uint32_t kEventCom2StbyRadioSet = 0x1038B;         // COM2_STBY_RADIO_SET
inline constexpr uint32_t kEventCom2RadioSwap = 0x1038C;            // COM2_RADIO_SWAP
// NAV1 standby set and swap are adjacent, as are NAV2's, with a gap of three between the two
// pairs.
inline constexpr uint32_t kEventNav1StbySet = 0x1038F;              // NAV1_STBY_SET
inline constexpr uint32_t kEventNav1RadioSwap = 0x10390;            // NAV1_RADIO_SWAP
inline constexpr uint32_t kEventNav2StbySet = 0x10393;              // NAV2_STBY_SET
inline constexpr uint32_t kEventNav2RadioSwap = 0x10394;            // NAV2_RADIO_SWAP
// Stands alone, with no paired OFF id.
inline constexpr uint32_t kEventPushbackSet = 0x103B3;              // PUSHBACK_SET

}  // namespace pvex
