// Ids of the component's IMAGE resources (PNG data) and icons. The resource compiler includes
// this header as well, so it holds nothing but #define lines. The country flags are IMAGE
// resources named by their two-letter code in capitals ("DE", "US"), not numbered.
#pragma once

// IMAGE resources, drawn by resources/images/generate_images.py.
#define IDB_UNKNOWN_COUNTRY 304       // 16 x 11, the flag of countries without their own
#define IDB_SETTINGS_BAND 700         // 4 x 32, the coloured band of the settings window
#define IDB_SETTINGS 701              // 32 x 32, the settings gear
#define IDB_HELP 702                  // 16 x 16, the help link's "?"
#define IDB_RATING_NOT_PHISHING 703   // 48 x 48
#define IDB_RATING_PHISHING 704       // 48 x 48
#define IDB_LOGO 864                  // 48 x 48, the About window's logo
#define IDB_TITLE 865                 // 55 x 13, the product name in the About window's band
#define IDB_CLOSE_NORMAL 866          // 17 x 15, the About window's close button
#define IDB_CLOSE_HOT 867
#define IDB_CLOSE_PRESSED 868
#define IDB_PROGRESS_LOGO 1149        // 16 x 16, the logo button of the progress control

// Icons (RT_GROUP_ICON).
#define IDI_WINDOW 100                // 16 x 16 and 32 x 32, the component's windows
#define IDI_CELL_MANUAL 272           // 8 x 8 and 16 x 16, the progress control's rating cells
#define IDI_CELL_POSSIBLY_PHISHING 276
#define IDI_CELL_NO_PHISHING 277
#define IDI_CELL_PHISHING 278
