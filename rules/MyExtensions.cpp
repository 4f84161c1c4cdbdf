/*
 * Keeps the shared source in a function-local static, built on the first call.
 */
#include "rules/MyExtensions.h"

const std::shared_ptr<RandomNumbers>& MyExtensions::Random()
{
    static const std::shared_ptr<RandomNumbers> random = std::make_shared<RandomNumbers>();
    return random;
}
