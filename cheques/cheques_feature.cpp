/*
 * Gives the registry factories for the cheque page, behind an owner door, and the workspace panel,
 * so neither widget is built at registration.
 */
#include "cheques/cheques_feature.h"

#include "cheques/cheque_texts.h"
#include "cheques/cheques_lists.h"
#include "shell/app/feature_registry.h"

void registerChequesFeature(FeatureRegistry& registry)
{
    registry.setRoute(RouteName::Cheques, [](const QVariant&) { return new ChequesScreen; },
                      RouteDoor::forOwner(ChequeTexts::title));
    registry.setWorkspacePanel(MenuId::Cheques, [] { return new ChequesPanel; });
}
