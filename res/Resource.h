// Every resource ID of the program in one place: the shared resource of the
// main frame, commands, dialog templates and their controls, cursor and
// strings. The framework's own IDs (ID_APP_EXIT, ID_VIEW_TOOLBAR,
// AFX_IDW_STATUS_BAR, AFX_IDS_APP_TITLE, ...) come with GuiTypes.h.
#pragma once

#include "DialogTemplate.h"
#include "GuiTypes.h"

// Menu, accelerators, icon, toolbar bitmap and title of the main frame.
constexpr UINT IDR_MAINFRAME = 2;

// --- commands (their prompts are the strings of the same IDs) ---
constexpr UINT ID_PEDIGREE_OPEN = 32769;
constexpr UINT ID_TEXT_OUTPUT = 32770;
constexpr UINT ID_HELP_CONTENTS = 32773;
constexpr UINT ID_TOPIC_MOVE = 32774;
constexpr UINT ID_TOPIC_BACK = 32775;
constexpr UINT ID_FIFTH_SIDE = 32776;
constexpr UINT ID_SHOW_CROSS = 32778;
constexpr UINT ID_OFFSPRING_SEARCH = 32779;
constexpr UINT ID_ENVIRONMENT = 32780;
constexpr UINT ID_SAVE_IMAGE = 32790;
constexpr UINT ID_FILE_PRINT = 0xE107;          // the framework's print and
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;  // print-preview commands
constexpr UINT ID_TRIAL_MATING = 32781;
constexpr UINT ID_DEEP_CHART = 33180;
constexpr UINT ID_DUMP_CSV = 33160;        // CSVに書き出し...
constexpr UINT ID_CHECK_DATABASE = 33161;  // データの点検...
constexpr UINT ID_LINES = 33120;  // 父系・牝系
// Escape: ends topic-move mode as a right click does (no menu item).
constexpr UINT ID_END_TOPIC_MOVE = 32850;
constexpr UINT ID_CARRIER_SEARCH = 33140;
constexpr UINT ID_COI_SHARES = 33141;
constexpr UINT ID_CARRIERS_OF_BOX = 33142;  // the chart's right-click menu
constexpr UINT ID_RELATION = 33143;          // 血縁関係...
constexpr UINT ID_RELATION_OF_BOX = 33144;   // the chart's right-click menu
constexpr UINT ID_SHORTLIST = 33250;         // 候補リスト...
constexpr UINT ID_SHORTLIST_ADD_BOX = 33251;  // the chart's right-click menu
constexpr UINT ID_MATING_GRID = 33252;       // 配合表...
constexpr UINT ID_MATING_COMPARE = 33253;    // 配合比較...
// ID_APP_ABOUT 0xE140, ID_APP_EXIT 0xE141, ID_VIEW_TOOLBAR 0xE800 and
// ID_VIEW_STATUS_BAR 0xE801 are the framework's.

// --- dialog templates ---
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_HORSE_NAME = 101;
constexpr UINT IDD_OFFSPRING_LIST = 111;
constexpr UINT IDD_TEXT_ENVIRONMENT = 112;
constexpr UINT IDD_TEXT_OUTPUT = 113;
constexpr UINT IDD_ENVIRONMENT = 114;
constexpr UINT IDD_OFFSPRING_SEARCH = 115;
constexpr UINT IDD_TRIAL_MATING = 116;
constexpr UINT IDD_DATABASE_CHECK = 330;
constexpr UINT IDD_LINES = 310;
constexpr UINT IDD_FAMILY_TREE = 311;
constexpr UINT IDD_CARRIERS = 320;
constexpr UINT IDD_COI_SHARES = 321;
constexpr UINT IDD_RELATION = 322;

// --- cursor ---
constexpr UINT IDC_TOPIC_CURSOR = 103;  // the topic-move cursor

// --- controls of the horse-name dialog (IDD_HORSE_NAME) ---
constexpr int IDC_HORSE_NAME = 104;
constexpr int IDC_CANDIDATES = 105;
constexpr int IDC_STALLION = 108;
constexpr int IDC_BROODMARE = 109;
constexpr int IDC_ACTIVE = 110;
constexpr int IDC_TEXT_FILE = 118;  // also in the offspring list

// --- controls of the offspring list (IDD_OFFSPRING_LIST) ---
constexpr int IDC_OFFSPRING = 119;

// --- controls of the text-output settings (IDD_TEXT_ENVIRONMENT) ---
constexpr int IDC_GEN3 = 109;
constexpr int IDC_GEN4 = 110;
constexpr int IDC_GEN5 = 121;
constexpr int IDC_GEN6 = 122;
constexpr int IDC_GEN7 = 123;
constexpr int IDC_APPEND = 124;
constexpr int IDC_FILE_NAME = 125;
constexpr int IDC_FILE_NAME_LABEL = 128;
constexpr int IDC_COI = 134;

// --- controls of the text output (IDD_TEXT_OUTPUT) ---
constexpr int IDC_HORSE_LABEL = 126;
constexpr int IDC_SETTINGS = 127;

// --- controls of the environment settings (IDD_ENVIRONMENT) ---
constexpr int IDC_TEXT_DIR = 129;
constexpr int IDC_DATA_DIR = 130;
constexpr int IDC_BROWSE_DATA_DIR = 134;  // "参照..." beside each box
constexpr int IDC_BROWSE_TEXT_DIR = 135;
constexpr int IDC_LANGUAGE_JAPANESE = 3400;  // radio group: the interface's language
constexpr int IDC_LANGUAGE_ENGLISH = 3401;

// --- controls of the offspring search (IDD_OFFSPRING_SEARCH) ---
constexpr int IDC_TOPIC_NAME = 131;
constexpr int IDC_JR_STALLION = 124;
constexpr int IDC_JR_BROODMARE = 132;
constexpr int IDC_JR_ACTIVE = 133;

// --- controls of the trial mating (IDD_TRIAL_MATING) ---
constexpr int IDC_MATING_SIRE = 135;
constexpr int IDC_MATING_SIRE_LIST = 136;
constexpr int IDC_MATING_DAM = 137;
constexpr int IDC_MATING_DAM_LIST = 138;

// --- controls of the check of the database (330) ---
constexpr int IDC_CHECK_SUMMARY = 3301;
constexpr int IDC_CHECK_FAULTS = 3302;
constexpr int IDC_CHECK_SAVE = 3303;
// --- controls of the lines (310) ---
constexpr int IDC_SIRE_LINE = 3101;
constexpr int IDC_DAM_LINE = 3102;
constexpr int IDC_FOUNDER = 3103;
constexpr int IDC_FOUNDATION_MARE = 3104;
constexpr int IDC_SIRE_TREE = 3105;
constexpr int IDC_FAMILY_TREE = 3106;

// --- controls of the family tree (311) ---
constexpr int IDC_FAMILY_NODES = 3111;
constexpr int IDC_SAVE_TREE = 3112;
// --- the mating planner (IDD_MATING_PLAN) ---
constexpr UINT ID_MATING_PLAN = 33100;
constexpr UINT IDD_MATING_PLAN = 300;
constexpr int IDC_PLAN_STALLION = 3001;
constexpr int IDC_PLAN_BROODMARE = 3002;
constexpr int IDC_PLAN_NAME = 3003;
constexpr int IDC_PLAN_NAME_LIST = 3004;
constexpr int IDC_PLAN_MAX_ALL = 3005;
constexpr int IDC_PLAN_MAX_FIVE = 3006;
constexpr int IDC_PLAN_CONTAINS = 3007;
constexpr int IDC_PLAN_COUNT = 3008;
constexpr int IDC_PLAN_LIST = 3009;
constexpr int IDC_PLAN_OPEN = 3010;
constexpr int IDC_PLAN_SAVE = 3011;
constexpr int IDC_PLAN_GROUP = 3012;  // the frame of the drop-down of MK's group

// --- controls of the carrier search (320) ---
constexpr int IDC_CARRIER_STALLION = 3200;
constexpr int IDC_CARRIER_BROODMARE = 3201;
constexpr int IDC_CARRIER_NAME = 3202;
constexpr int IDC_CARRIER_CANDIDATES = 3203;
constexpr int IDC_CARRIER_GEN2 = 3204;  // radio group: 2 to 7 generations
constexpr int IDC_CARRIER_GEN7 = 3209;
constexpr int IDC_CARRIER_IN_STALLIONS = 3210;
constexpr int IDC_CARRIER_IN_BROODMARES = 3211;
constexpr int IDC_CARRIER_IN_ACTIVE = 3212;
constexpr int IDC_CARRIER_CROSS_ONLY = 3213;
constexpr int IDC_CARRIER_SEARCH = 3214;
constexpr int IDC_CARRIER_LIST = 3215;
constexpr int IDC_CARRIER_COUNT = 3216;
constexpr int IDC_CARRIER_SAVE = 3217;

// --- controls of the relationship of two horses (322) ---
constexpr int IDC_RELATION_STALLION1 = 3230;  // radio group: the first horse's category
constexpr int IDC_RELATION_BROODMARE1 = 3231;
constexpr int IDC_RELATION_ACTIVE1 = 3232;
constexpr int IDC_RELATION_NAME1 = 3233;
constexpr int IDC_RELATION_CANDIDATES1 = 3234;
constexpr int IDC_RELATION_STALLION2 = 3235;  // the second horse's
constexpr int IDC_RELATION_BROODMARE2 = 3236;
constexpr int IDC_RELATION_ACTIVE2 = 3237;
constexpr int IDC_RELATION_NAME2 = 3238;
constexpr int IDC_RELATION_CANDIDATES2 = 3239;
constexpr int IDC_RELATION_GEN5 = 3240;  // radio group: 5, 30, every generation
constexpr int IDC_RELATION_GEN30 = 3241;
constexpr int IDC_RELATION_GEN_ALL = 3242;
constexpr int IDC_RELATION_SHOW = 3243;
constexpr int IDC_RELATION_FIGURES = 3244;
constexpr int IDC_RELATION_LIST = 3245;
constexpr int IDC_RELATION_SAVE = 3246;
constexpr int IDC_SHARES_SIBLINGS = 3247;  // 近交分析's full siblings of the chart

// --- controls of the coefficient's shares (321) ---
constexpr int IDC_SHARES_GEN5 = 3220;  // radio group: 5, 30, every generation, the number typed
constexpr int IDC_SHARES_GEN30 = 3221;
constexpr int IDC_SHARES_GEN_OTHER = 3222;
constexpr int IDC_SHARES_GENERATIONS = 3223;
constexpr int IDC_SHARES_SHOW = 3224;
constexpr int IDC_SHARES_TOPIC = 3225;
constexpr int IDC_SHARES_TOTAL = 3226;
constexpr int IDC_SHARES_LIST = 3227;
constexpr int IDC_SHARES_SAVE = 3228;
constexpr int IDC_SHARES_GEN_ALL = 3229;

// --- the population's figures (IDD_POPULATION) ---
constexpr UINT ID_POPULATION = 33230;
constexpr UINT IDD_POPULATION = 340;
constexpr int IDC_POP_STALLIONS = 3400;  // radio group: stallions, broodmares, active, breeding
constexpr int IDC_POP_BROODMARES = 3401;
constexpr int IDC_POP_ACTIVE = 3402;
constexpr int IDC_POP_BREEDING = 3403;
constexpr int IDC_POP_SHOW = 3404;
constexpr int IDC_POP_STATUS = 3405;
constexpr int IDC_POP_FIGURES = 3406;
constexpr int IDC_POP_FOUNDERS = 3407;
constexpr int IDC_POP_ANCESTORS = 3408;
constexpr int IDC_POP_SAVE_FOUNDERS = 3409;
constexpr int IDC_POP_SAVE_ANCESTORS = 3410;
constexpr int IDC_POP_CUMULATIVE = 3411;  // the frames the pictures stand in
constexpr int IDC_POP_HISTOGRAM = 3412;
constexpr int IDC_POP_SAVE_PICTURES = 3413;
// --- controls of the shortlists (350) ---
constexpr UINT IDD_SHORTLIST = 350;
constexpr int IDC_SHORTLIST_STALLIONS = 3500;  // radio group: which list
constexpr int IDC_SHORTLIST_BROODMARES = 3501;
constexpr int IDC_SHORTLIST_LIST = 3502;
constexpr int IDC_SHORTLIST_UP = 3503;
constexpr int IDC_SHORTLIST_DOWN = 3504;
constexpr int IDC_SHORTLIST_REMOVE = 3505;
constexpr int IDC_SHORTLIST_CLEAR = 3506;
constexpr int IDC_SHORTLIST_COUNT = 3507;

// --- the planner's shortlist and narrowing (IDD_MATING_PLAN) ---
constexpr int IDC_PLAN_SHORTLIST_ONLY = 3520;
constexpr int IDC_PLAN_SIRE_LINE = 3521;       // a stallion's name
constexpr int IDC_PLAN_SIRE_FOUNDER = 3522;    // the line of his founder
constexpr int IDC_PLAN_CARRIES = 3523;         // an ancestor's name
constexpr int IDC_PLAN_CARRIES_MARE = 3524;    // the ancestor is a broodmare
constexpr int IDC_PLAN_CARRIES_GEN = 3525;     // generations, 2 to 7
constexpr int IDC_PLAN_CARRIES_CROSS = 3526;
constexpr int IDC_PLAN_MARK = 3527;            // 候補に加える/外す
constexpr int IDC_PLAN_SHORTLIST = 3528;       // 候補リスト...
constexpr int IDC_PLAN_WHY = 3529;             // 近交分析 of the row's foal
constexpr int IDC_PLAN_PRINT = 3530;
constexpr int IDC_CARRIER_PRINT = 3531;  // the carrier search's list printed
constexpr int IDC_SHARES_PRINT = 3532;   // 近交分析's list printed
constexpr int IDC_POP_PRINT_FOUNDERS = 3533;   // 集団分析's lists printed
constexpr int IDC_POP_PRINT_ANCESTORS = 3534;

// --- controls of the mating grid (351) ---
constexpr UINT IDD_MATING_GRID = 351;
constexpr int IDC_GRID_SHORTLISTED_DAMS = 3540;  // radio group: which broodmares
constexpr int IDC_GRID_ALL_DAMS = 3541;
constexpr int IDC_GRID_FIVE = 3542;              // radio group: which coefficient
constexpr int IDC_GRID_ALL = 3543;
constexpr int IDC_GRID_SHOW = 3544;
constexpr int IDC_GRID_STATUS = 3545;
constexpr int IDC_GRID_LIST = 3546;
constexpr int IDC_GRID_OPEN = 3547;
constexpr int IDC_GRID_SAVE = 3548;
constexpr int IDC_GRID_SORT_COLUMNS = 3549;      // orders the stallions by the selected row
constexpr int IDC_GRID_PRINT = 3550;

// --- controls of the matings side by side (352) ---
constexpr UINT IDD_MATING_COMPARE = 352;
constexpr int IDC_COMPARE_SIRE = 3560;        // a stallion's name
constexpr int IDC_COMPARE_DAM = 3561;         // a broodmare's name
constexpr int IDC_COMPARE_ADD = 3562;
constexpr int IDC_COMPARE_SIRES = 3563;       // the shortlisted stallions
constexpr int IDC_COMPARE_DAMS = 3564;        // the shortlisted broodmares
constexpr int IDC_COMPARE_MATINGS = 3565;     // the matings compared
constexpr int IDC_COMPARE_REMOVE = 3566;
constexpr int IDC_COMPARE_PICTURE = 3567;     // the frame the picture stands in
constexpr int IDC_COMPARE_WHY = 3568;         // 近交分析 of the mating selected
constexpr int IDC_COMPARE_PRINT = 3569;
constexpr int IDC_COMPARE_SAVE = 3570;
constexpr int IDC_COMPARE_MK_NONE = 3571;     // radio group: MK's group, none first
constexpr int IDC_COMPARE_MK_STALLIONS = 3572;
constexpr int IDC_COMPARE_MK_BROODMARES = 3573;
constexpr int IDC_COMPARE_MK_ACTIVE = 3574;
constexpr int IDC_COMPARE_MK_BREEDING = 3575;
constexpr int IDC_COMPARE_SIRE_NAMES = 3576;  // the near names of the stallion typed
constexpr int IDC_COMPARE_DAM_NAMES = 3577;   // of the broodmare typed
