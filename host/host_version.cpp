/*
 * Fills the block from the generated header's macros; QStringLiteral takes only string literals,
 * so the values are fixed when this code is compiled.
 */
#include "host/host_version.h"

#include <generated_host_version.h>

VersionBlock hostVersionBlock()
{
    VersionBlock block;
    block.productVersion = QStringLiteral(ZORVEL_PRODUCT_VERSION);
    block.companyName = QStringLiteral(ZORVEL_COMPANY_NAME);
    block.productName = QStringLiteral(ZORVEL_PRODUCT_NAME);
    block.fileDescription = QStringLiteral(ZORVEL_FILE_DESCRIPTION);
    block.internalName = QStringLiteral(ZORVEL_INTERNAL_NAME);
    block.originalFilename = QStringLiteral(ZORVEL_ORIGINAL_FILENAME);
    return block;
}
