/*
 * Returns one shared set of product facts, built once on first call from values fixed at build
 * time.
 */
#include "forms/help/ProductFacts.h"

namespace orlo {

const TProductFacts& ProgramFacts()
{
    static const TProductFacts facts{
        QStringLiteral(ORLOTASK_PRODUCT_VERSION),
        QStringLiteral(ORLOTASK_PRODUCT_COMMENTS),
        QStringLiteral(ORLOTASK_PRODUCT_SUPPORT_EMAIL),
        QStringLiteral(ORLOTASK_PRODUCT_HOMEPAGE),
    };
    return facts;
}

} // namespace orlo
