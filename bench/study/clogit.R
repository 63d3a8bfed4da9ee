# Fits the same conditional logit with survival::clogit and writes, per
# factor, its coefficient and standard error, and the time of the fit.
# Usage: Rscript clogit.R RACES.csv OUT.csv
suppressPackageStartupMessages(library(survival))
args <- commandArgs(trailingOnly = TRUE)
races <- read.csv(args[1], colClasses = "numeric")
factors <- paste0("x", 1:8)
formula <- as.formula(paste("win ~", paste(factors, collapse = " + "), "+ strata(race)"))
# toler.chol below eps, as coxph.control asks for when eps is this small.
seconds <- system.time(fit <- clogit(formula, data = races, eps = 1e-12, toler.chol = 1e-14,
                                     iter.max = 50))[["elapsed"]]
s <- summary(fit)$coefficients
out <- data.frame(factor = rownames(s), coefficient = s[, "coef"], se = s[, "se(coef)"])
write.csv(out, args[2], row.names = FALSE)
cat(sprintf("seconds,%.6f\niterations,%d\nloglik,%.17g\n", seconds, fit$iter, fit$loglik[2]),
    file = args[2], append = TRUE)
