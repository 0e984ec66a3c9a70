#pragma once

#include <QLatin1String>

#include <array>

// The named slots a feature fills: the 39 full-screen routes of the route
// table and the 14 side-menu groups of the workspace. Features name a slot by
// these constants, never by a string of their own, so a misspelt name does
// not compile; FeatureRegistry refuses a name that is not listed here.
namespace RouteName {
// The page that AppRoot pushes first, so it has to be in the table before the root is built.
inline constexpr QLatin1String Splash{"/"};
inline constexpr QLatin1String Language{"/language"};
inline constexpr QLatin1String LoginWithPassword{"/loginwithpassword"};
// Opens RegisterScreen, whose presentation depends on the route's argument; signing in by phone is
// LoginOtp below.
inline constexpr QLatin1String Phone{"/phone"};
inline constexpr QLatin1String Dashboard{"/dashboard"};
inline constexpr QLatin1String Banks{"/banks"};
inline constexpr QLatin1String Brand{"/brand"};
inline constexpr QLatin1String Cash{"/cash"};
inline constexpr QLatin1String Appointments{"/appointments"};
inline constexpr QLatin1String Calendar{"/calendar"};
inline constexpr QLatin1String Customers{"/customers"};
inline constexpr QLatin1String Expense{"/expense"};
inline constexpr QLatin1String Staff{"/staff"};
inline constexpr QLatin1String Products{"/products"};
inline constexpr QLatin1String Invoice{"/invoice"};
inline constexpr QLatin1String PurchaseInvoices{"/purchase-invoices"};
inline constexpr QLatin1String Reports{"/reports"};
inline constexpr QLatin1String AddInvoice{"/add-invoice"};
inline constexpr QLatin1String Profile{"/profile"};
inline constexpr QLatin1String Support{"/support"};
inline constexpr QLatin1String Settings{"/settings"};
inline constexpr QLatin1String VersionChanges{"/version-changes"};
inline constexpr QLatin1String CustomerReceive{"/customer/receive"};
inline constexpr QLatin1String CustomerPay{"/customer/pay"};
inline constexpr QLatin1String CustomerPayment{"/customer/payment"};
inline constexpr QLatin1String CustomerHistory{"/customer/history"};
inline constexpr QLatin1String BankWithdraw{"/bank/withdraw"};
inline constexpr QLatin1String BankTransfer{"/bank/transfer"};
inline constexpr QLatin1String BankTransactions{"/bank/transactions"};
inline constexpr QLatin1String CashWithdraw{"/cash/withdraw"};
inline constexpr QLatin1String CashDepositToBank{"/cash/deposit-to-bank"};
inline constexpr QLatin1String CashTransactions{"/cash/transactions"};
inline constexpr QLatin1String Category{"/category"};
// The path does not follow the constant's name, so refer to the constant and do not build the path
// from it.
inline constexpr QLatin1String Cheques{"/checkbank"};
// The capital letter is part of the path: names are compared exactly, and "/loginotp" would be
// refused.
inline constexpr QLatin1String LoginOtp{"/loginOtp"};
// This route and Verify are added with keepSettings on. A feature that replaces either page passes
// its own flag, which is false by default, so it must ask for the settings again.
inline constexpr QLatin1String VerifyLoginOtp{"/verifyloginOtp"};
inline constexpr QLatin1String Verify{"/verify"};
inline constexpr QLatin1String Startup{"/startup"};
inline constexpr QLatin1String CompleteProfile{"/complete-profile"};

// Every route, in the route table's order.
inline constexpr std::array<QLatin1String, 39> all{
    Splash, Language, LoginWithPassword, Phone, Dashboard, Banks, Brand, Cash, Appointments,
    Calendar, Customers, Expense, Staff, Products, Invoice, PurchaseInvoices, Reports, AddInvoice,
    Profile, Support, Settings, VersionChanges, CustomerReceive, CustomerPay, CustomerPayment,
    CustomerHistory, BankWithdraw, BankTransfer, BankTransactions, CashWithdraw, CashDepositToBank,
    CashTransactions, Category, Cheques, LoginOtp, VerifyLoginOtp, Verify, Startup, CompleteProfile};
} // namespace RouteName

namespace MenuId {
// Menu ids are a separate set from the route paths, and several constants share a name, so keep
// the namespace in front. One cannot be derived from the other: MenuId::Expenses is "expenses"
// while RouteName::Expense is "/expense", and purchase invoices take an underscore here but a
// hyphen in the route.
inline constexpr QLatin1String Dashboard{"dashboard"};
inline constexpr QLatin1String Invoices{"invoices"};
inline constexpr QLatin1String Customers{"customers"};
inline constexpr QLatin1String Products{"products"};
inline constexpr QLatin1String CashBoxes{"cash_boxes"};
inline constexpr QLatin1String Banks{"banks"};
inline constexpr QLatin1String Expenses{"expenses"};
inline constexpr QLatin1String Cheques{"cheques"};
inline constexpr QLatin1String Reports{"reports"};
inline constexpr QLatin1String PurchaseInvoices{"purchase_invoices"};
inline constexpr QLatin1String Appointments{"appointments"};
inline constexpr QLatin1String Calendar{"calendar"};
inline constexpr QLatin1String Staff{"staff"};
inline constexpr QLatin1String Settings{"settings"};

// Every side-menu group, in the menu's order.
inline constexpr std::array<QLatin1String, 14> all{
    Dashboard, Invoices, Customers, Products, CashBoxes, Banks, Expenses,
    Cheques, Reports, PurchaseInvoices, Appointments, Calendar, Staff, Settings};
} // namespace MenuId
