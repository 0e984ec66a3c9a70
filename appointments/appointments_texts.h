/*
 * Supplies Persian interface wording as inline QString constants, so the sources that include it
 * share one definition of each. The namespace is opened twice but stays one scope, so a name used
 * in the first half cannot be declared again in the second. Some values are whole labels or
 * sentences; others are fragments with their own spaces, or patterns whose %1 places are filled
 * with QString::arg. The day timeline joins such fragments with clock times and service titles,
 * both for painting and for its accessible name.
 */
#pragma once

#include <QString>
#include <QStringList>

// Every text of the appointment and service lists, their forms and the staff
// shares dialog; tests compare with these.
namespace AppointmentTexts {
// Appointments: the definition, its columns and form.
inline const QString title = QStringLiteral("نوبت");
inline const QString timeColumn = QStringLiteral("زمان");
inline const QString serviceColumn = QStringLiteral("خدمت");
inline const QString staffColumn = QStringLiteral("کارمند");
inline const QString customerColumn = QStringLiteral("مشتری");
inline const QString priceColumn = QStringLiteral("قیمت");
inline const QString statusColumn = QStringLiteral("وضعیت");
inline const QString none = QStringLiteral("-");
// The spaces on both sides belong to the text: the timeline puts it straight between two clock
// times, which would run together without them.
inline const QString until = QStringLiteral(" تا ");
inline const QString serviceLabel = QStringLiteral("خدمت");
inline const QString staffLabel = QStringLiteral("کارمند مسئول");
// Tells the user that an empty field means the staff member is assigned later, so the wording
// holds only while the form accepts no choice.
inline const QString staffHint = QStringLiteral("اختیاری؛ خالی یعنی تخصیص به بعد");
inline const QString customerLabel = QStringLiteral("مشتری");
inline const QString optional = QStringLiteral("اختیاری");
inline const QString startLabel = QStringLiteral("زمان نوبت");
inline const QString durationLabel = QStringLiteral("مدت (دقیقه)");
// An empty duration has two meanings here: a new appointment takes the service's default, while an
// edited one keeps its present duration.
inline const QString appointmentDurationHelp = QStringLiteral(
    "اگر خالی بماند، مدت پیش‌فرض خدمت استفاده می‌شود. در ویرایش، خالی یعنی مدت فعلی نوبت حفظ شود.");
inline const QString initialStatusLabel = QStringLiteral("وضعیت اولیه");
inline const QString notesLabel = QStringLiteral("یادداشت");
inline const QString minutesSuffix = QStringLiteral(" دقیقه");
// The limits are typed into the sentence as Persian digits, with no place to fill in. 1440 minutes
// is 24 × 60, one whole day; a changed limit needs a changed text.
inline const QString durationRange = QStringLiteral("مدت باید بین ۱ تا ۱۴۴۰ دقیقه باشد");
inline const QString staffFallback = QStringLiteral("کارمند");

// Appointment states.
inline const QString pending = QStringLiteral("در انتظار");
inline const QString approved = QStringLiteral("تأیید شده");
inline const QString rejected = QStringLiteral("رد شده");
inline const QString cancelled = QStringLiteral("لغو شده");
inline const QString completed = QStringLiteral("انجام شده");
// Reads the same as the action markNoShow, so the text alone cannot tell the state from the
// action.
inline const QString noShow = QStringLiteral("عدم حضور");

// The row actions.
inline const QString edit = QStringLiteral("ویرایش");
inline const QString approve = QStringLiteral("تأیید");
inline const QString reject = QStringLiteral("رد");
// One final letter apart from the state completed: the action is "انجام شد", the state "انجام
// شده".
inline const QString complete = QStringLiteral("انجام شد");
inline const QString markNoShow = QStringLiteral("عدم حضور");
inline const QString cancel = QStringLiteral("لغو");
inline const QString rejectConfirm = QStringLiteral("این نوبت رد شود؟");
// Warns of a one-way step: once completed, the appointment can be neither edited nor cancelled.
inline const QString completeConfirm = QStringLiteral(
    "پس از پایان زمان نوبت آن را انجام‌شده ثبت کنید. پس از ثبت، نوبت دیگر قابل ویرایش یا لغو نیست. ادامه می‌دهید؟");
inline const QString noShowConfirm = QStringLiteral("عدم حضور مشتری ثبت شود؟");
inline const QString cancelConfirm = QStringLiteral("این نوبت لغو شود؟");

// Services.
inline const QString servicesTitle = QStringLiteral("خدمات");
inline const QString serviceTitle = QStringLiteral("خدمت");
inline const QString nameColumn = QStringLiteral("نام");
inline const QString durationColumn = QStringLiteral("مدت");
inline const QString defaultDuration = QStringLiteral("پیش‌فرض");
inline const QString active = QStringLiteral("فعال");
inline const QString inactive = QStringLiteral("غیرفعال");
inline const QString serviceNameLabel = QStringLiteral("نام خدمت");
inline const QString serviceNameHint = QStringLiteral("مثال: اصلاح مو");
inline const QString serviceNameShort = QStringLiteral("نام خدمت باید حداقل ۲ کاراکتر باشد");
inline const QString priceLabel = QStringLiteral("قیمت");
// States the rule that a booking stores its own copy of the price. If a service goes from 100 to
// 150, an appointment booked at 100 still shows 100.
inline const QString priceHelp = QStringLiteral(
    "قیمت هنگام ثبت هر نوبت در همان نوبت ذخیره می‌شود؛ تغییر بعدی قیمت روی نوبت‌های قبلی اثر ندارد.");
// Read with appointmentDurationHelp this makes a chain: a new booking without a duration takes the
// service's, and a service without one counts as 30 minutes.
inline const QString serviceDurationHelp = QStringLiteral("اگر خالی بماند، مدت ۳۰ دقیقه در نظر گرفته می‌شود.");
inline const QString staffShares = QStringLiteral("کارمندان و درصد");
inline const QString deactivate = QStringLiteral("غیرفعال کردن");
inline const QString activate = QStringLiteral("فعال کردن");
inline const QString deactivateConfirm = QStringLiteral(
    "این خدمت غیرفعال شود؟ در فرم نوبت دیگر نمایش داده نمی‌شود، ولی نوبت‌های قبلی تغییری نمی‌کنند.");
inline const QString servicesLoadFailed = QStringLiteral("خطا در دریافت خدمات");

// The staff shares dialog.
inline const QString sharesTitle = QStringLiteral("همکاران و پورسانت");
// Choosing nobody does not close the service: it then stays open to all active staff with a share
// of zero.
inline const QString sharesIntro = QStringLiteral(
    "همکار مجاز را انتخاب کنید و درصد سهم او از این خدمت را وارد کنید. اگر انتخابی نکنید، خدمت برای همهٔ "
    "کارمندان فعال با سهم صفر در دسترس است.");
inline const QString noStaff = QStringLiteral("کارمند فعالی برای انتخاب وجود ندارد.");
inline const QString shareLabel = QStringLiteral("درصد سهم");
// Has no leading space, unlike minutesSuffix, so a share reads "20%".
inline const QString percentSuffix = QStringLiteral("%");
inline const QString inactiveSuffix = QStringLiteral(" (غیرفعال)");
inline const QString shareInvalid = QStringLiteral("عدد معتبر وارد کنید");
inline const QString shareRange = QStringLiteral("۰ تا ۱۰۰");
// Dismisses a dialog; the separate text cancel is the word for cancelling an appointment.
inline const QString dialogCancel = QStringLiteral("انصراف");
inline const QString save = QStringLiteral("ذخیره");
inline const QString saveFailed = QStringLiteral("ذخیره تنظیمات ناموفق بود");
inline const QString staffLoadFailed = QStringLiteral("دریافت فهرست کارمندان ناموفق بود");
} // namespace AppointmentTexts

// The appointments week screen and its day timeline.
namespace AppointmentTexts {
inline const QString weekScreenTitle = QStringLiteral("نوبت");
inline const QString weekPageTitle = QStringLiteral("نوبت‌ها");
inline const QString timelineName = QStringLiteral("ساعت‌های روز");
// Describes keys that TimelineCanvas::keyPressEvent handles, so a change to Up, Down or Enter
// there must be matched here.
inline const QString timelineHelp = QStringLiteral(
    "با کلیدهای بالا و پایین بین ساعت‌ها بروید؛ Enter در ساعت خالی نوبت ثبت می‌کند و روی نوبت جزئیات آن را باز می‌کند");
inline const QString freeSlot = QStringLiteral("%1، خالی");
// The clock and the title are filled in one arg call. With two chained calls, a "%2" inside the
// first value would be replaced by the second.
inline const QString takenSlot = QStringLiteral("%1، %2");
inline const QString dot = QStringLiteral(" · ");
inline const QString emptyDayHint = QStringLiteral("نوبتی برای این روز نیست؛ روی یک ساعت خالی بزنید");
inline const QString weekLoadError = QStringLiteral("خطا در دریافت نوبت‌ها");
inline const QString staleWeekError = QStringLiteral(
    "نوبت‌های این هفته دریافت نشد؛ ساعت‌هایی که خالی دیده می‌شوند شاید پر باشند");
inline const QString retry = QStringLiteral("تلاش دوباره");
inline const QString loadingWeek = QStringLiteral("در حال دریافت نوبت‌ها");
inline const QString cutWeek = QStringLiteral("نوبت‌های این هفته بیش از حدی است که یک‌جا نشان داده می‌شود؛ همه دیده نمی‌شوند");
inline const QString previousWeek = QStringLiteral("هفته‌ی قبل");
inline const QString nextWeek = QStringLiteral("هفته‌ی بعد");
inline const QString today = QStringLiteral("امروز");
inline const QString appointmentList = QStringLiteral("لیست نوبت‌ها");
inline const QString options = QStringLiteral("گزینه‌ها");
inline const QString showInactive = QStringLiteral("نمایش لغو/رد شده‌ها");
inline const QString allCreators = QStringLiteral("همه ثبت‌کننده‌ها");
inline const QString onlyMe = QStringLiteral("فقط خودم");
inline const QString newAppointment = QStringLiteral("نوبت جدید");
inline const QString weekDays = QStringLiteral("روزهای هفته");
inline const QString dayCell = QStringLiteral("%1 %2 %3");
// Starts with the comma and no space before it, so it can be appended straight to a day's
// description.
inline const QString hasAppointments = QStringLiteral("، نوبت دارد");
// Index 0 is Saturday and 6 is Friday, while QDate::dayOfWeek counts Monday as 1 and Sunday as 7.
// The matching index is (dayOfWeek + 1) % 7: Saturday 6 gives 0, Sunday 7 gives 1, Friday 5 gives
// 6.
inline const QStringList weekdayLetters{QStringLiteral("ش"), QStringLiteral("ی"), QStringLiteral("د"),
                                        QStringLiteral("س"), QStringLiteral("چ"), QStringLiteral("پ"),
                                        QStringLiteral("ج")};
// Keeps the order of weekdayLetters, so one index serves both lists.
inline const QStringList weekdayNames{QStringLiteral("شنبه"), QStringLiteral("یکشنبه"), QStringLiteral("دوشنبه"),
                                      QStringLiteral("سه‌شنبه"), QStringLiteral("چهارشنبه"),
                                      QStringLiteral("پنجشنبه"), QStringLiteral("جمعه")};
} // namespace AppointmentTexts
