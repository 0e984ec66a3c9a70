# The one version block of the product. The host embeds it (and on Windows its
# version resource is generated from it); the application reads it at run time.
set(ZORVEL_PRODUCT_VERSION   "2.2.6+1")
set(ZORVEL_FILE_VERSION_BIN  "2,2,6,1")
set(ZORVEL_COMPANY_NAME      "Zorvel")
set(ZORVEL_PRODUCT_NAME      "zorvel")
set(ZORVEL_FILE_DESCRIPTION  "zorvel")
set(ZORVEL_INTERNAL_NAME     "zorvel")
set(ZORVEL_ORIGINAL_FILENAME "zorvel.exe")
set(ZORVEL_COPYRIGHT         "Copyright (C) 2026 Zorvel")
